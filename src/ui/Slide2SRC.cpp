/*
 * Slide 2's form: TSlideForm loads KUV2.jpg and counts the stay in the static SlideTicks; when the
 * count reaches 8 it calls HandOver, which asks the main window's FormSlide to show slide 3.
 */
#include "ui/Slide2SRC.h"

#include "toolkit/base/Timer.h"
#include "toolkit/classes/PropertyTable.h"
#include "toolkit/widgets/AHMFormSlide.h"
#include "toolkit/widgets/Image.h"
#include "ui/MainSRC.h"
#include "ui/Slide3SRC.h"

namespace ui {

using namespace toolkit;

TSlide2* Slide2 = nullptr;
int TSlide2::SlideTicks = 0;

TSlide2::TSlide2(TComponent* owner) : TSlideForm(owner, SlideTicks, SlideTickLimit, "KUV2.jpg") {
    // Only the first instance becomes the global, and the destructor clears it only for that same
    // instance.
    if (!Slide2) Slide2 = this;
}

TSlide2::~TSlide2() {
    if (Slide2 == this) Slide2 = nullptr;
}

const TClassInfo& TSlide2::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i("TSlide2", &TSlideForm::StaticClassInfo());
        TPropertyTable<TSlide2>(i).Field("Slide", &TSlide2::Slide);
        return i;
    }();
    return info;
}

void TSlide2::HandOver() {
    if (Main && Main->FormSlide) Main->FormSlide->ShowForm(Slide3);
}

} // namespace ui
