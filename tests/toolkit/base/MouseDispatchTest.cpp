/*
 * Tests how mouse and key input are routed among a form's controls. Routing covers hit-testing
 * through transparent controls and shapes, enter and leave notices passed up to parents, capture
 * from press to release, clicks and double clicks, buttons with modifiers, freed and disabled
 * controls, and focus on press. Input is queued through Headless and delivered by ProcessMessages.
 * Each TProbe writes what it receives into the shared Log, and the tests compare that log line for
 * line. FindTarget is also called directly to check which control owns a point.
 */
#include <gtest/gtest.h>

#include "ToolkitFixture.h"
#include "toolkit/base/MouseDispatcher.h"

namespace toolkit::testing {
namespace {

using Strings = std::vector<std::string>;

class MouseDispatchTest : public ToolkitTest {
protected:
    // Form 200 x 100: Back (0..100) below Glass (50..150, see-through), and Panel (150..200) with a
    // child Button inside it.
    void SetUp() override {
        // The Button probe is placed in Panel's coordinates: it covers form x 160..190 and y
        // 10..40. Log is cleared after Show so that the tests see only their own events.
        Form = &MakeForm();
        Back = new TProbe(Form, Form, "Back", {0, 0, 100, 100}, Log);
        Glass = new TProbe(Form, Form, "Glass", {50, 0, 150, 100}, Log);
        Glass->Transparent = true;
        Panel = new TProbe(Form, Form, "Panel", {150, 0, 200, 100}, Log);
        Button = new TProbe(Form, Panel, "Button", {10, 10, 40, 40}, Log);
        Form->Show();
        Log.clear();
    }

    TControl* Target(TPoint p) { return TMouseDispatcher::FindTarget(*Form, p); }

    TForm* Form = nullptr;
    TProbe *Back = nullptr, *Glass = nullptr, *Panel = nullptr, *Button = nullptr;
};

// At 60,50 both Back and Glass are under the point, and the transparent Glass passes it to Back.
// At 120,50 only Glass is there, so the point reaches the form. 170,30 falls inside Button, while
// 155,5 is Panel outside Button.
TEST_F(MouseDispatchTest, HitTestFallsThroughToLowerSiblingAndParent) {
    struct Case {
        TPoint point;
        TControl* expected;
    };
    const Case cases[] = {
        {{60, 50}, Back},    // through Glass to the sibling below
        {{120, 50}, Form},   // through Glass to the parent
        {{170, 30}, Button}, // the child over its parent
        {{155, 5}, Panel},   // the parent around its child
    };
    for (const auto& c : cases)
        EXPECT_EQ(Target(c.point), c.expected) << "point " << c.point.X << "," << c.point.Y;
}

// With both Panel and Button transparent, the point passes through two levels to the form. Making
// Button opaque again gives it back the hit.
TEST_F(MouseDispatchTest, TransparentControlOverTransparentParentReachesGrandparent) {
    Panel->Transparent = true;
    Button->Transparent = true;
    EXPECT_EQ(Target({170, 30}), Form);
    Button->Transparent = false;
    EXPECT_EQ(Target({170, 30}), Button);
}

TEST_F(MouseDispatchTest, ShapeCutsTheHitArea) {
    // The shape is in Panel's coordinates: form x 150..200, y 0..5. The point 160,2 falls inside
    // it.
    Panel->SetShape(TRegion(TRect{0, 0, 50, 5}));
    EXPECT_EQ(Target({160, 2}), Panel);
    // Outside the shape the point belongs to what lies beneath, even over the child.
    EXPECT_EQ(Target({170, 30}), Form);
}

// Each notice is logged by every probe it reaches, as "enter/leave X from Y", where Y is the
// control the pointer entered or left. Entering Button therefore also tells Panel, and Panel first
// gets its own leave. Moving to the form over Glass makes Back leave, and Glass itself logs
// nothing.
TEST_F(MouseDispatchTest, EnterAndLeaveFollowThePointerAndReachTheParents) {
    Headless->MouseMove(*Form, {60, 50});  // over Glass, falls to Back
    Headless->MouseMove(*Form, {120, 50}); // over Glass, falls to the form
    Headless->MouseMove(*Form, {155, 5});  // Panel
    Headless->MouseMove(*Form, {170, 30}); // Button inside Panel
    Headless->MouseMove(*Form, {171, 30}); // still Button: no new enter
    Headless->MouseExit(*Form);
    App->ProcessMessages();
    Strings notices;
    for (const auto& line : Log)
        if (line.rfind("enter", 0) == 0 || line.rfind("leave", 0) == 0) notices.push_back(line);
    EXPECT_EQ(notices, (Strings{"enter Back from Back", "leave Back from Back", "enter Panel from Panel",
                                "leave Panel from Panel", "enter Button from Button", "enter Panel from Button",
                                "leave Button from Button", "leave Panel from Button"}));
}

// Back took the press, so it receives the moves and the release even over Button and outside the
// window. The coordinates are Back's own, which equal the form's because Back sits at the origin.
// After the release, Button gets the move at 170-150-10, 30-10 = 10,20.
TEST_F(MouseDispatchTest, PressCapturesUntilReleaseEvenOutsideTheControl) {
    Headless->MouseDown(*Form, {20, 20});
    Headless->MouseMove(*Form, {170, 30}, ssLeft);  // over Button, but Back holds the mouse
    Headless->MouseMove(*Form, {-30, 500}, ssLeft); // outside the window
    Headless->MouseUp(*Form, {-30, 500});
    Headless->MouseMove(*Form, {170, 30});
    App->ProcessMessages();
    Strings events;
    for (const auto& line : Log)
        if (line.rfind("enter", 0) != 0 && line.rfind("leave", 0) != 0) events.push_back(line);
    EXPECT_EQ(events, (Strings{"down Back 20,20 left", "move Back 170,30 left", "move Back -30,500 left",
                               "up Back -30,500", "move Button 10,20"}));
}

// The first Click clicks Back. The second press starts on Back but is released over Button, so
// neither control gets a click.
TEST_F(MouseDispatchTest, ClickNeedsPressAndReleaseOnTheSameControl) {
    Headless->Click(*Form, {20, 20});
    Headless->MouseDown(*Form, {20, 20});
    Headless->MouseUp(*Form, {170, 30}); // released over Button: no click
    App->ProcessMessages();
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "click Back"), 1);
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "click Button"), 0);
}

// A second press 100 ms after the first is marked "double" and gives dblclick instead of click. A
// press more than DoubleClickMs later is an ordinary click again.
TEST_F(MouseDispatchTest, QuickSecondPressIsADoubleClickAndASlowOneIsNot) {
    Headless->Click(*Form, {20, 20});
    Headless->AdvanceClock(100);
    Headless->MouseDown(*Form, {20, 20});
    Headless->MouseUp(*Form, {20, 20});
    App->ProcessMessages();
    Headless->AdvanceClock(TMouseDispatcher::DoubleClickMs + 1);
    Headless->Click(*Form, {20, 20});
    App->ProcessMessages();
    Strings presses;
    for (const auto& line : Log)
        if (line.rfind("down", 0) == 0 || line.rfind("click", 0) == 0 || line.rfind("dblclick", 0) == 0)
            presses.push_back(line);
    EXPECT_EQ(presses, (Strings{"down Back 20,20 left", "click Back", "down Back 20,20 left double", "dblclick Back",
                                "down Back 20,20 left", "click Back"}));
}

// The right button and both modifiers appear in the down notice. The up notice carries the
// modifiers, and no click follows, since only the left button clicks.
TEST_F(MouseDispatchTest, ButtonsAndModifiersReachTheHandlers) {
    Headless->MouseDown(*Form, {20, 20}, TMouseButton::mbRight, ssShift | ssCtrl);
    Headless->MouseUp(*Form, {20, 20}, TMouseButton::mbRight, ssShift | ssCtrl);
    App->ProcessMessages();
    EXPECT_NE(std::find(Log.begin(), Log.end(), "down Back 20,20 shift ctrl right"), Log.end());
    EXPECT_NE(std::find(Log.begin(), Log.end(), "up Back 20,20 shift ctrl"), Log.end());
    EXPECT_EQ(std::count(Log.begin(), Log.end(), "click Back"), 0) << "only the left button clicks";
}

// Button held the capture when it was freed. The move then goes to Panel, which is under the
// point, at Panel-local 21,31, with an enter for Panel and no notice from the freed Button.
TEST_F(MouseDispatchTest, ControlFreedWhileHoveredAndCapturedIsForgotten) {
    Headless->MouseDown(*Form, {170, 30});
    App->ProcessMessages();
    Log.clear();
    delete Button;
    Headless->MouseMove(*Form, {171, 31}, ssLeft);
    Headless->MouseUp(*Form, {171, 31});
    App->ProcessMessages();
    // The capture went with the control: the pointer now belongs to what is under it.
    EXPECT_EQ(Log, (Strings{"enter Panel from Panel", "move Panel 21,31 left",
                            "up Panel 21,31"}));
}

// A graphic control with no window of its own, at Panel-local 0,60, covers form x 150..170 and y
// 60..80. It takes both the hit and the click there until it is disabled, after which the point
// falls to Panel.
TEST_F(MouseDispatchTest, NonWindowedChildTakesThePointFromItsParent) {
    struct TFlat : TGraphicControl {
        using TGraphicControl::TGraphicControl;
        int Clicks = 0;
        void Click() override { ++Clicks; }
    };
    auto* flat = new TFlat(Form);
    flat->SetBounds(0, 60, 20, 20);
    flat->SetParent(Panel);
    EXPECT_EQ(Target({155, 70}), flat);
    Headless->Click(*Form, {155, 70});
    App->ProcessMessages();
    EXPECT_EQ(flat->Clicks, 1);
    flat->SetEnabled(false);
    EXPECT_EQ(Target({155, 70}), Panel);
}

// The field sits where the flat control did in the previous test. The press must focus it before
// its MouseDown handler runs, and the following key must reach it.
TEST_F(MouseDispatchTest, APressFocusesBeforeTheHandlerAndADisabledControlHearsNothing) {
    struct TField : TCustomControl {
        using TCustomControl::TCustomControl;
        bool FocusedWhenPressed = false;
        int Presses = 0, Keys = 0;
        void MouseDown(TMouseButton, TShiftState, int, int) override {
            ++Presses;
            FocusedWhenPressed = Focused();
        }
        void KeyDown(unsigned&, TShiftState) override { ++Keys; }
    };
    auto* field = new TField(Form);
    field->SetBounds(0, 60, 20, 20);
    field->SetParent(Panel);
    field->SetTabStop(true);
    Headless->Click(*Form, {155, 70});
    Headless->KeyDown(*Form, 'A');
    App->ProcessMessages();
    EXPECT_EQ(field->Presses, 1);
    EXPECT_TRUE(field->FocusedWhenPressed);
    EXPECT_EQ(field->Keys, 1);

    field->SetEnabled(false);
    Headless->KeyDown(*Form, 'A');
    App->ProcessMessages();
    EXPECT_EQ(field->Keys, 1) << "a disabled control takes no keys";

    // Disabled while it holds the mouse: the rest of that press is not delivered.
    Log.clear();
    // Back takes the press and the capture. Disabling it then drops the move and the release, and
    // the form does not pass them on elsewhere.
    Headless->MouseDown(*Form, {20, 20});
    App->ProcessMessages();
    Back->SetEnabled(false);
    Headless->MouseMove(*Form, {30, 30}, ssLeft);
    Headless->MouseUp(*Form, {20, 20});
    App->ProcessMessages();
    Strings events;
    for (const auto& line : Log)
        if (line.rfind("enter", 0) != 0 && line.rfind("leave", 0) != 0) events.push_back(line);
    EXPECT_EQ(events, Strings{"down Back 20,20 left"});
}

} // namespace
} // namespace toolkit::testing
