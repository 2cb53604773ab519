#pragma once
#include "toolkit/base/GraphicControl.h"

namespace toolkit {

// A push button without a window of its own. Flat, it is transparent and shows a raised frame only
// while the pointer is over it (sunken while pressed); otherwise it is a raised button face. A
// disabled button draws its caption engraved and takes no clicks.
class TSpeedButton : public TGraphicControl {
public:
    explicit TSpeedButton(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    bool Flat() const { return FFlat; }
    void SetFlat(bool flat);
    // The pointer is over the button.
    bool MouseInControl() const { return FMouseInControl; }
    // The left button was pressed on it and the pointer is still over it.
    bool Down() const { return FPressed && FMouseInControl; }
    // The button has the window's keyboard focus and shows it with a dotted frame inside its edge.
    bool FocusMarked() const { return FFocusMarked; }
    void SetFocusMarked(bool marked);

    void MouseEnter(TControl* source) override;
    void MouseLeave(TControl* source) override;

protected:
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void Paint() override;
    void EnabledChanged() override;

private:
    bool FFlat = false;
    bool FMouseInControl = false;
    bool FPressed = false;
    bool FFocusMarked = false;
};

} // namespace toolkit
