#include "toolkit/base/ToolkitClasses.h"

#include "toolkit/base/ClassRegistry.h"
#include "toolkit/base/Form.h"
#include "toolkit/base/Timer.h"

namespace toolkit {

void RegisterToolkitClasses() {
    RegisterClass(TTimer::StaticClassInfo());
    RegisterClass(TForm::StaticClassInfo());
}

} // namespace toolkit
