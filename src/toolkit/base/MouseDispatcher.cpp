/*
 * Routes a form's mouse input to one control at a time. FindTarget picks the control under the
 * point, while the dispatcher keeps the hovered control, the capturing control, the pressed
 * control and the last press for double clicks between calls. Every event first updates hover, so
 * leave and enter come before the move, press or release they go with. Handlers may destroy
 * controls during an event; Forget clears the stored pointers, and the pressing and releasing
 * steps check them again after each handler.
 */
#include "toolkit/base/MouseDispatcher.h"

#include "toolkit/base/Form.h"
#include "toolkit/base/WinControl.h"

namespace toolkit {
namespace {

TShiftState ButtonBit(TMouseButton button) {
    switch (button) {
    case TMouseButton::mbLeft: return ssLeft;
    case TMouseButton::mbRight: return ssRight;
    case TMouseButton::mbMiddle: return ssMiddle;
    }
    // An unlisted button adds no bit.
    return 0;
}

bool InShape(const TWinControl& control, TPoint client) {
    // A point must lie in the client rectangle and, when the control has a shape, in that shape
    // too.
    return control.ClientRect().Contains(client) && (!control.Shape() || control.Shape()->Contains(client));
}

// The topmost windowed control under a point of `window`'s client area whose hit test takes it.
TWinControl* FindWindow(TWinControl& window, TPoint client) {
    const auto& controls = window.Controls();
    // Controls later in the list are on top, so they are tried first.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        auto* child = dynamic_cast<TWinControl*>(*it);
        if (!child || !child->Visible()) continue;
        const TPoint local{client.X - child->Left(), client.Y - child->Top()};
        if (!InShape(*child, local)) continue;
        // A child whose own hit test answers transparent gives null here, so the search goes on to
        // the siblings below it.
        if (TWinControl* found = FindWindow(*child, local)) return found;
    }
    // Only reached when no child took the point.
    return window.HitTest(client) == HTTRANSPARENT ? nullptr : &window;
}

TPoint ToLocal(const TControl& control, TPoint formPoint) {
    // FormOffset is the control's origin in form coordinates: a control at offset (40,10) gets
    // form point (50,25) as (10,15).
    const TPoint offset = control.FormOffset();
    return {formPoint.X - offset.X, formPoint.Y - offset.Y};
}

} // namespace

TControl* TMouseDispatcher::FindTarget(TForm& form, TPoint formPoint) {
    if (!form.Visible() || !InShape(form, formPoint)) return nullptr;
    TWinControl* window = FindWindow(form, formPoint);
    // A disabled window takes no input, and its children are not looked at either.
    if (!window || !window->Enabled()) return nullptr;
    // A windowless child at the point takes it before its windowed parent does.
    if (TControl* control = window->ControlAtPos(ToLocal(*window, formPoint))) return control;
    return window;
}

void TMouseDispatcher::UpdateHover(TControl* target) {
    if (target == FHovered) return;
    TControl* old = FHovered;
    // The new target is stored before MouseLeave runs, so a handler that moves the mouse again
    // sees the current state.
    FHovered = target;
    if (old) old->MouseLeave(old);
    // A leave handler may have moved the pointer's target on; only the current one hears of it.
    if (target && FHovered == target) target->MouseEnter(target);
}

void TMouseDispatcher::MouseMove(TForm& form, TPoint formPoint, TShiftState shift) {
    UpdateHover(FindTarget(form, formPoint));
    // While the mouse is captured, moves go to the capturing control even outside it.
    TControl* receiver = FCapture ? FCapture : FHovered;
    if (!receiver) return;
    const TPoint local = ToLocal(*receiver, formPoint);
    // Held buttons are added to the shift state, since the platform's shift may not carry them.
    receiver->HandleMouseMove(shift | FButtons, local.X, local.Y);
}

void TMouseDispatcher::MouseDown(TForm& form, TMouseButton button, TPoint formPoint, TShiftState shift,
                                 std::uint64_t nowMs) {
    // The press goes to the capturing control if there is one, while hover still follows the
    // control under the point.
    TControl* target = FCapture ? FCapture : FindTarget(form, formPoint);
    UpdateHover(FindTarget(form, formPoint));
    // The bit is set even without a target, so the matching MouseUp still clears it.
    FButtons |= ButtonBit(button);
    if (!target) return;
    // A press at 1000 ms and one at 1400 ms on the same control make a double click (400 <= 500).
    // A third press at 1700 ms is not one, as FDoubleClicked is set; a fourth can pair again.
    const bool isDouble = target == FLastPressControl && button == FLastPressButton && !FDoubleClicked &&
                          nowMs - FLastPressMs <= DoubleClickMs && (target->ControlStyle() & csDoubleClicks);
    FLastPressControl = target;
    FLastPressButton = button;
    FLastPressMs = nowMs;
    FDoubleClicked = isDouble;
    // Capture lasts from this press until every button is up.
    if (target->ControlStyle() & csCaptureMouse) FCapture = target;
    const TPoint local = ToLocal(*target, formPoint);
    // Set before the handler runs; if the handler destroys the target, Forget clears it, so the
    // double click is skipped.
    FPressed = target;
    target->HandleMouseDown(button, shift | FButtons | (isDouble ? ssDouble : 0), local.X, local.Y);
    if (isDouble && FPressed) FPressed->HandleDblClick();
}

void TMouseDispatcher::MouseUp(TForm& form, TMouseButton button, TPoint formPoint, TShiftState shift) {
    FButtons &= ~ButtonBit(button);
    TControl* under = FindTarget(form, formPoint);
    TControl* receiver = FCapture ? FCapture : under;
    // Capture ends with the last button, but this release still goes to the control that held it.
    if (FButtons == 0) FCapture = nullptr;
    if (receiver) {
        // Forget clears FActive if HandleClick destroys the receiver, which then gets no
        // HandleMouseUp.
        FActive = receiver;
        // A click needs the left button pressed and released on the same control under the
        // pointer, and is not made after a double click.
        const bool click = button == TMouseButton::mbLeft && receiver == FPressed && receiver == under &&
                           !FDoubleClicked && (receiver->ControlStyle() & csClickEvents);
        FPressed = nullptr;
        const TPoint local = ToLocal(*receiver, formPoint);
        if (click) receiver->HandleClick();
        if (FActive) FActive->HandleMouseUp(button, shift | FButtons, local.X, local.Y);
        FActive = nullptr;
    }
    // Hover is worked out again once capture may have ended.
    UpdateHover(FindTarget(form, formPoint));
}

void TMouseDispatcher::MouseExit(TForm& form) {
    // While the mouse is captured, the hovered control keeps its hover even outside the window.
    if (FHovered && FHovered->TopForm() == &form && !FCapture) UpdateHover(nullptr);
}

void TMouseDispatcher::Forget(TControl& control) {
    // Each stored pointer to the control is cleared, so no later event reaches it.
    if (FHovered == &control) FHovered = nullptr;
    if (FCapture == &control) FCapture = nullptr;
    if (FPressed == &control) FPressed = nullptr;
    if (FActive == &control) FActive = nullptr;
    if (FLastPressControl == &control) FLastPressControl = nullptr;
}

} // namespace toolkit
