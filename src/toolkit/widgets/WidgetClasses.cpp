/*
 * Hands the class information of each widget class to the class registry, so that a stored
 * description naming one of these classes can create it.
 */
#include "toolkit/widgets/WidgetClasses.h"

#include "toolkit/classes/ClassRegistry.h"
#include "toolkit/widgets/AHMFolderLookup.h"
#include "toolkit/widgets/AHMFormSlide.h"
#include "toolkit/widgets/AHMGauge.h"
#include "toolkit/widgets/Image.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/Panel.h"
#include "toolkit/widgets/SpeedButton.h"

namespace toolkit {

void RegisterWidgetClasses() {
    RegisterClass(TPanel::StaticClassInfo());
    RegisterClass(TLabel::StaticClassInfo());
    RegisterClass(TMemo::StaticClassInfo());
    RegisterClass(TSpeedButton::StaticClassInfo());
    RegisterClass(TImage::StaticClassInfo());
    RegisterClass(TAHMGauge::StaticClassInfo());
    RegisterClass(TAHMFormSlide::StaticClassInfo());
    RegisterClass(TAHMFolderLookup::StaticClassInfo());
}

} // namespace toolkit
