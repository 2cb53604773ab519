#pragma once
#include <cstdint>

#include "toolkit/canvas/Geometry.h"
#include "toolkit/classes/Event.h"

namespace toolkit {

class TControl;
class TForm;
class TWinControl;

// Takes a form's mouse input to controls: finds the control under the point (the topmost windowed
// control whose hit test does not answer transparent, then its topmost non-windowed child there),
// sends leave and enter as the pointer moves between controls, captures the mouse from a press until
// every button is up, and makes clicks and double clicks.
class TMouseDispatcher {
public:
    // Two presses of the same button on the same control within this time make a double click.
    static constexpr std::uint64_t DoubleClickMs = 500;

    // The control that takes a point of the form's client area, or null.
    static TControl* FindTarget(TForm& form, TPoint formPoint);

    void MouseMove(TForm& form, TPoint formPoint, TShiftState shift);
    void MouseDown(TForm& form, TMouseButton button, TPoint formPoint, TShiftState shift, std::uint64_t nowMs);
    void MouseUp(TForm& form, TMouseButton button, TPoint formPoint, TShiftState shift);
    // The pointer left the form's window.
    void MouseExit(TForm& form);

    TControl* Capture() const { return FCapture; }
    void SetCapture(TControl* control) { FCapture = control; }
    void ReleaseCapture() { FCapture = nullptr; }
    // Forgets a control that is going away.
    void Forget(TControl& control);

private:
    void UpdateHover(TControl* target);

    TControl* FHovered = nullptr;
    TControl* FCapture = nullptr;
    TControl* FPressed = nullptr; // pressed with the left button, for the click
    TControl* FActive = nullptr;  // receiving an event right now
    TShiftState FButtons = 0;
    TControl* FLastPressControl = nullptr;
    TMouseButton FLastPressButton = TMouseButton::mbLeft;
    std::uint64_t FLastPressMs = 0;
    bool FDoubleClicked = false;
};

} // namespace toolkit
