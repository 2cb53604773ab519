#pragma once
// Slides 1 to 3 of the slideshow: one implementation, told apart by the row of its number in
// PictureSlides.cpp (class name, picture file, image control's name, tick limit, next slide).
#include "ui/SlideForm.h"

namespace ui {

template <int Number>
class TPictureSlide : public TSlideForm {
public:
    explicit TPictureSlide(toolkit::TComponent* owner);
    ~TPictureSlide() override;

    static const toolkit::TClassInfo& StaticClassInfo();
    const toolkit::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    toolkit::TImage* Slide = nullptr;
    toolkit::TImage* Picture() const override { return Slide; }

    // Ticks counted since the slide was last shown.
    static int SlideTicks;

protected:
    void HandOver() override;
};

// KUV1.jpg, then slide 2.
using TSlide1 = TPictureSlide<1>;
// KUV2.jpg, then slide 3.
using TSlide2 = TPictureSlide<2>;
// KUV3.jpg, then slide 1.
using TSlide3 = TPictureSlide<3>;

extern TSlide1* Slide1;
extern TSlide2* Slide2;
extern TSlide3* Slide3;

extern template class TPictureSlide<1>;
extern template class TPictureSlide<2>;
extern template class TPictureSlide<3>;

} // namespace ui
