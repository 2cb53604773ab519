#pragma once
#include <vector>

#include "toolkit/classes/Event.h"

namespace toolkit {
class TControl;
class TWinControl;
} // namespace toolkit

namespace ui {

class TMain;

// The main window's keyboard. Return presses the forward button of what shows (Install at rest,
// then Next, Next and Install), Escape its back or cancel button (Exit at rest). Tab and Shift+Tab
// move the focus through the buttons one sees and the folder field, in screen order, and Space
// presses the focused button. A key presses a button exactly as a click does. The focused button
// shows a marker from the first Tab on; the folder field shows its caret, as when clicked.
class TMainKeys {
public:
    explicit TMainKeys(TMain& main) : FMain(main) {}

    // A key the window sees before its focused control: true when it was taken here. The folder
    // field keeps every key that edits (Space among them).
    bool KeyDown(unsigned key, toolkit::TShiftState shift);
    // The folder field took the focus (a click): no button has it any more.
    void FieldEntered();
    // A focused field that a later page covers gives the focus up, so that what is typed on
    // page 3 does not change the directory unseen. Run before each key reaches the window.
    void ReleaseCoveredFocus();

    // What Tab walks through now, in screen order: the skin's buttons and the visible page's
    // enabled buttons and folder field.
    std::vector<toolkit::TControl*> TabOrder() const;
    // The control of the tab order with the focus, or null.
    toolkit::TControl* Focused() const;
    // The page that shows: 0 at rest (and in the farewell), else 1 to 3.
    int ShownPage() const;
    bool MarkersShown() const { return FMarkersShown; }

private:
    toolkit::TControl* ForwardButton() const;
    toolkit::TControl* BackButton() const;
    void MoveFocus(bool backwards);
    void FocusOn(toolkit::TControl* control);
    void Press(toolkit::TControl* button);
    void Mark(toolkit::TControl* button, bool marked) const;

    TMain& FMain;
    // The button with the focus; it keeps it while its page is away and has it again on return.
    toolkit::TControl* FButton = nullptr;
    bool FMarkersShown = false;
};

} // namespace ui
