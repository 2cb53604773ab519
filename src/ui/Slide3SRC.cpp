/*
 * Slide 3's form closes the picture loop: TSlideForm loads KUV3.jpg, and after FormShow resets the
 * shared count, eight timer ticks raise it to 8 and the ninth calls HandOver, which shows slide 1
 * again.
 */
#include "ui/Slide3SRC.h"

#include "toolkit/base/Timer.h"
#include "toolkit/classes/PropertyTable.h"
#include "toolkit/widgets/AHMFormSlide.h"
#include "toolkit/widgets/Image.h"
#include "ui/MainSRC.h"
#include "ui/Slide1SRC.h"

namespace ui {

using namespace toolkit;

TSlide3* Slide3 = nullptr;
int TSlide3::SlideTicks = 0;

TSlide3::TSlide3(TComponent* owner) : TSlideForm(owner, SlideTicks, SlideTickLimit, "KUV3.jpg") {
    if (!Slide3) Slide3 = this;
}

TSlide3::~TSlide3() {
    if (Slide3 == this) Slide3 = nullptr;
}

const TClassInfo& TSlide3::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i("TSlide3", &TSlideForm::StaticClassInfo());
        TPropertyTable<TSlide3>(i).Field("Slide", &TSlide3::Slide);
        return i;
    }();
    return info;
}

void TSlide3::HandOver() {
    // Nothing happens when the main window or its FormSlide is already gone.
    if (Main && Main->FormSlide) Main->FormSlide->ShowForm(Slide1);
}

} // namespace ui
