/*
 * Slide 1's form: TSlideForm loads KUV1.jpg and counts the slide's stay in SlideTicks, which every
 * TSlide1 shares; when the count reaches SlideTickLimit, HandOver asks the main window's FormSlide
 * to show slide 2.
 */
#include "ui/Slide1SRC.h"

#include "toolkit/base/Timer.h"
#include "toolkit/classes/PropertyTable.h"
#include "toolkit/widgets/AHMFormSlide.h"
#include "toolkit/widgets/Image.h"
#include "ui/MainSRC.h"
#include "ui/Slide2SRC.h"

namespace ui {

using namespace toolkit;

TSlide1* Slide1 = nullptr;
int TSlide1::SlideTicks = 0;

TSlide1::TSlide1(TComponent* owner) : TSlideForm(owner, SlideTicks, SlideTickLimit, "KUV1.jpg") {
    // The ui:: qualifier is required because, inside a member, Slide1 names the image field rather
    // than the global form pointer; only the first instance becomes the global.
    if (!ui::Slide1) ui::Slide1 = this;
}

TSlide1::~TSlide1() {
    if (ui::Slide1 == this) ui::Slide1 = nullptr;
}

const TClassInfo& TSlide1::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i("TSlide1", &TSlideForm::StaticClassInfo());
        TPropertyTable<TSlide1>(i).Field("Slide1", &TSlide1::Slide1);
        return i;
    }();
    return info;
}

void TSlide1::HandOver() {
    if (Main && Main->FormSlide) Main->FormSlide->ShowForm(Slide2);
}

} // namespace ui
