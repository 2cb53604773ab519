#pragma once
#include "ui/SlideForm.h"

namespace ui {

// Slide 4: the farewell picture; its stay ends by closing the main window.
class TSlide4 : public TSlideForm {
public:
    explicit TSlide4(toolkit::TComponent* owner);
    ~TSlide4() override;

    static const toolkit::TClassInfo& StaticClassInfo();
    const toolkit::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    toolkit::TImage* Slide = nullptr;
    toolkit::TImage* Picture() const override { return Slide; }

    // Ticks counted since the slide was last shown, and the count at which it hands over.
    static int SlideTicks;
    static constexpr int FarewellTickLimit = 5;

protected:
    void HandOver() override;
};

extern TSlide4* Slide4;

} // namespace ui
