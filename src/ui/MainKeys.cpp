/*
 * Implements the main window's keyboard. The tab order is rebuilt on every query: it takes the
 * skin's image buttons that show and are enabled, plus the innermost shown page's speed buttons
 * and fields, sorted by screen position. Focus is held in two ways. A field takes the
 * application's real focus, while a button is only remembered in FButton and marked, and the
 * window keeps the keys. KeyDown maps Tab, Return, Escape and Space to MoveFocus and Press, and
 * Press carries the button focus over a page change.
 */
#include "ui/MainKeys.h"

#include <algorithm>

#include "layers/ButtonLayer.h"
#include "toolkit/base/Application.h"
#include "toolkit/widgets/AHMFolderLookup.h"
#include "toolkit/widgets/Panel.h"
#include "toolkit/widgets/SpeedButton.h"
#include "ui/MainSRC.h"

namespace ui {

using namespace toolkit;

namespace {

// A control that takes the keys itself once focused: the folder field.
bool IsField(const TControl* control) {
    const auto* windowed = dynamic_cast<const TWinControl*>(control);
    return windowed && windowed->TabStop();
}

bool Contains(const std::vector<TControl*>& order, const TControl* control) {
    return control && std::find(order.begin(), order.end(), control) != order.end();
}

} // namespace

int TMainKeys::ShownPage() const {
    // Tested innermost first, since an outer page still reports Showing while a later page covers
    // it.
    if (FMain.InstallPanel3->Showing()) return 3;
    if (FMain.InstallPanel2->Showing()) return 2;
    if (FMain.InstallPanel1->Showing()) return 1;
    return 0;
}

std::vector<TControl*> TMainKeys::TabOrder() const {
    std::vector<TControl*> order;
    for (TControl* button : {static_cast<TControl*>(FMain.InstallButton), static_cast<TControl*>(FMain.ExitButton),
                             static_cast<TControl*>(FMain.ReadNFOButton)})
        if (button->Showing() && button->Enabled()) order.push_back(button);
    // Each page covers the ones it lies in: only the innermost shown page's controls are seen.
    TWinControl* pages[] = {nullptr, FMain.InstallPanel1, FMain.InstallPanel2, FMain.InstallPanel3};
    // pages[0] is null, so at rest only the skin's buttons are in the order.
    if (TWinControl* page = pages[ShownPage()])
        for (TControl* control : page->Controls())
            if (control->Visible() && control->Enabled() && (dynamic_cast<TSpeedButton*>(control) || IsField(control)))
                order.push_back(control);
    // Ordered by Y, then X, so (10,5) comes before (0,20); stable_sort keeps insertion order for
    // controls at the same origin.
    std::stable_sort(order.begin(), order.end(), [](const TControl* a, const TControl* b) {
        const TPoint pa = a->ClientOrigin(), pb = b->ClientOrigin();
        return pa.Y != pb.Y ? pa.Y < pb.Y : pa.X < pb.X;
    });
    return order;
}

TControl* TMainKeys::Focused() const {
    const std::vector<TControl*> order = TabOrder();
    // The application's focused control wins when it is in the order, which is how a field is
    // found. Otherwise the remembered button is returned if it is still in the order. A button on
    // a hidden page gives null but stays remembered.
    if (Application && Contains(order, Application->FocusedControl())) return Application->FocusedControl();
    return Contains(order, FButton) ? FButton : nullptr;
}

TControl* TMainKeys::ForwardButton() const {
    switch (ShownPage()) {
    case 1: return FMain.Nextbut1;
    case 2: return FMain.Nextbut2;
    case 3: return FMain.Nextbut3;
    default: return FMain.InstallButton;
    }
}

TControl* TMainKeys::BackButton() const {
    switch (ShownPage()) {
    case 1: return FMain.Backbut1;
    case 2: return FMain.Backbut2;
    case 3: return FMain.BackBut3;
    default: return FMain.ExitButton;
    }
}

void TMainKeys::ReleaseCoveredFocus() {
    TWinControl* focused = Application ? Application->FocusedControl() : nullptr;
    // Only focus inside this window is dropped; focus on another form is left alone.
    if (focused && focused->TopForm() == &FMain && !Contains(TabOrder(), focused))
        Application->SetFocusedControl(nullptr);
}

bool TMainKeys::KeyDown(unsigned key, TShiftState shift) {
    ReleaseCoveredFocus();
    // Ctrl and Alt combinations are left to the window and its controls.
    if (shift & (ssCtrl | ssAlt)) return false;
    switch (key) {
    case VK_TAB: MoveFocus((shift & ssShift) != 0); return true;
    case VK_RETURN: Press(ForwardButton()); return true;
    case VK_ESCAPE: Press(BackButton()); return true;
    case VK_SPACE: {
        TControl* focused = Focused();
        // Space on a field stays with the field so it can be typed; with nothing focused it is not
        // taken either.
        if (!focused || IsField(focused)) return false;
        Press(focused);
        return true;
    }
    default: return false;
    }
}

void TMainKeys::FieldEntered() {
    // Unmarked before being forgotten, so no stale marker is left.
    Mark(FButton, false);
    FButton = nullptr;
}

void TMainKeys::MoveFocus(bool backwards) {
    // From the first Tab on, every later focused button shows its marker.
    FMarkersShown = true;
    const std::vector<TControl*> order = TabOrder();
    if (order.empty()) return;
    const auto at = std::find(order.begin(), order.end(), Focused());
    const std::size_t count = order.size();
    if (at == order.end()) {
        // With nothing focused, Tab starts at the first control and Shift+Tab at the last.
        FocusOn(backwards ? order.back() : order.front());
        return;
    }
    const auto index = static_cast<std::size_t>(at - order.begin());
    // Adding count-1 modulo count steps back without underflow. With 4 controls, going back from 0
    // gives (0+3)%4 = 3, and going on from 3 gives 0.
    FocusOn(order[(index + (backwards ? count - 1 : 1)) % count]);
}

void TMainKeys::FocusOn(TControl* control) {
    if (IsField(control)) {
        // IsField proved a TWinControl, so the cast holds; FieldEntered then drops the button
        // focus so only one focus exists.
        static_cast<TWinControl*>(control)->SetFocus();
        FieldEntered();
        return;
    }
    // A button takes the keys through the window: the field lets the focus go.
    if (Application && Application->FocusedControl() && Application->FocusedControl()->TopForm() == &FMain)
        Application->SetFocusedControl(nullptr);
    Mark(FButton, false);
    FButton = control;
    // A button reached through Press before any Tab gets the focus without a marker.
    Mark(FButton, FMarkersShown);
}

void TMainKeys::Press(TControl* button) {
    // The focused button's place is taken before the click, which may hide it.
    const TRect place = FButton ? FButton->WindowRect() : TRect{};
    button->HandleClick();
    // A press that turned the page hands the focus to the new page's button in the same place
    // (Next after Next), so that Space can walk on.
    if (!FButton || Contains(TabOrder(), FButton)) return;
    // Only a non-field control with exactly the same window rectangle takes over. If none matches,
    // FButton stays on the hidden button and has the focus again when its page returns.
    for (TControl* control : TabOrder())
        if (control->WindowRect() == place && !IsField(control)) {
            FocusOn(control);
            return;
        }
}

void TMainKeys::Mark(TControl* button, bool marked) const {
    // Only speed buttons and image buttons carry a marker; null and other controls are ignored.
    if (auto* speedButton = dynamic_cast<TSpeedButton*>(button))
        speedButton->SetFocusMarked(marked);
    else if (auto* imageButton = dynamic_cast<layers::TButtonLayer*>(button))
        imageButton->SetFocusMarked(marked);
}

} // namespace ui
