#pragma once
#include "ui/SlideForm.h"

namespace ui {

// Slide 1 of the slideshow: the picture KUV1.jpg from the temporary directory, then slide 2.
class TSlide1 : public TSlideForm {
public:
    explicit TSlide1(toolkit::TComponent* owner);
    ~TSlide1() override;

    static const toolkit::TClassInfo& StaticClassInfo();
    const toolkit::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    toolkit::TImage* Slide1 = nullptr;
    toolkit::TImage* Picture() const override { return Slide1; }

    // Ticks counted since the slide was last shown, and the count at which it hands over.
    static int SlideTicks;
    static constexpr int SlideTickLimit = 8;

protected:
    void HandOver() override;
};

extern TSlide1* Slide1;

} // namespace ui
