#include "ui/PictureSlides.h"

#include "toolkit/classes/PropertyTable.h"
#include "toolkit/widgets/AHMFormSlide.h"
#include "toolkit/widgets/Image.h"
#include "ui/MainSRC.h"

namespace ui {

using namespace toolkit;

TSlide1* Slide1 = nullptr;
TSlide2* Slide2 = nullptr;
TSlide3* Slide3 = nullptr;

namespace {

// What tells the three slides apart.
struct PictureSlideRow {
    const char* className;    // as the window descriptions name it
    const char* pictureField; // the image control's name in its description
    const char* pictureFile;  // in the run's temporary folder
    int tickLimit;            // ticks shown before the next slide comes in
    int next;                 // the next slide's number
};

constexpr PictureSlideRow Rows[] = {
    {"TSlide1", "Slide1", "KUV1.jpg", 8, 2},
    {"TSlide2", "Slide", "KUV2.jpg", 8, 3},
    {"TSlide3", "Slide", "KUV3.jpg", 8, 1},
};

template <int Number> constexpr const PictureSlideRow& RowOf() {
    static_assert(Number >= 1 && Number <= 3);
    return Rows[Number - 1];
}

// The form the main window created for slide `number`, if any.
TSlideForm* SlideNumbered(int number) {
    switch (number) {
    case 1: return Slide1;
    case 2: return Slide2;
    case 3: return Slide3;
    }
    return nullptr;
}

template <int Number> TPictureSlide<Number>*& Instance() {
    if constexpr (Number == 1) return Slide1;
    else if constexpr (Number == 2) return Slide2;
    else return Slide3;
}

} // namespace

template <int Number> int TPictureSlide<Number>::SlideTicks = 0;

template <int Number>
TPictureSlide<Number>::TPictureSlide(TComponent* owner)
    : TSlideForm(owner, SlideTicks, RowOf<Number>().tickLimit, RowOf<Number>().pictureFile) {
    if (!Instance<Number>()) Instance<Number>() = this;
}

template <int Number> TPictureSlide<Number>::~TPictureSlide() {
    if (Instance<Number>() == this) Instance<Number>() = nullptr;
}

template <int Number> const TClassInfo& TPictureSlide<Number>::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i(RowOf<Number>().className, &TSlideForm::StaticClassInfo());
        TPropertyTable<TPictureSlide>(i).Field(RowOf<Number>().pictureField, &TPictureSlide::Slide);
        return i;
    }();
    return info;
}

template <int Number> void TPictureSlide<Number>::HandOver() {
    if (Main && Main->FormSlide) Main->FormSlide->ShowForm(SlideNumbered(RowOf<Number>().next));
}

template class TPictureSlide<1>;
template class TPictureSlide<2>;
template class TPictureSlide<3>;

} // namespace ui
