#pragma once
#include "ui/SlideForm.h"

namespace ui {

// Slide 2 of the slideshow: the picture KUV2.jpg from the temporary directory, then slide 3.
class TSlide2 : public TSlideForm {
public:
    explicit TSlide2(toolkit::TComponent* owner);
    ~TSlide2() override;

    static const toolkit::TClassInfo& StaticClassInfo();
    const toolkit::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    toolkit::TImage* Slide = nullptr;
    toolkit::TImage* Picture() const override { return Slide; }

    // Ticks counted since the slide was last shown, and the count at which it hands over.
    static int SlideTicks;
    static constexpr int SlideTickLimit = 8;

protected:
    void HandOver() override;
};

extern TSlide2* Slide2;

} // namespace ui
