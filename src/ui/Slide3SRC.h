#pragma once
#include "ui/SlideForm.h"

namespace ui {

// Slide 3 of the slideshow: the picture KUV3.jpg from the temporary directory, then slide 1.
class TSlide3 : public TSlideForm {
public:
    explicit TSlide3(toolkit::TComponent* owner);
    ~TSlide3() override;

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

extern TSlide3* Slide3;

} // namespace ui
