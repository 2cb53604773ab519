/*
 * Adds the class information of TTimer, then TForm, to the class registry.
 */
#include "toolkit/base/ToolkitClasses.h"

#include "toolkit/base/Form.h"
#include "toolkit/base/Timer.h"
#include "toolkit/classes/ClassRegistry.h"

namespace toolkit {

void RegisterToolkitClasses() {
    RegisterClass(TTimer::StaticClassInfo());
    RegisterClass(TForm::StaticClassInfo());
}

} // namespace toolkit
