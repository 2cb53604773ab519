/*
 * Tests the application loop through the headless backend in the fixture: closing, running until
 * the main form closes, errors raised in handlers, modal boxes, key routing and preview, centring,
 * and window shapes. Each test queues input or signals with Headless and then pumps the loop with
 * ProcessMessages, Run or ShowModal, so nothing is handled before that pump. The fixture's close
 * handlers count close queries and closes into fields, and AllowClose decides each query's answer.
 */
#include <gtest/gtest.h>

#include <csignal>

#include "ToolkitFixture.h"
#include "toolkit/base/Timer.h"

namespace toolkit::testing {
namespace {

class ApplicationTest : public ToolkitTest {
protected:
    // Builds the main form before each test and counts its close queries and closes. AllowClose
    // starts false, so every close is refused unless a test sets it.
    void SetUp() override {
        Main = &MakeForm();
        // The close query only reports AllowClose. This handler is the single place that decides
        // whether the form may close.
        Main->OnCloseQuery = TCloseQueryEvent([this](TObject*, bool& canClose) {
            ++CloseQueries;
            canClose = AllowClose;
        });
        Main->OnClose = TCloseEvent([this](TObject*, TCloseAction&) { ++Closes; });
        Main->Show();
    }

    TForm* Main = nullptr;
    bool AllowClose = false;
    int CloseQueries = 0;
    int Closes = 0;
};

// MakeForm in SetUp ran first, so that form stays the main form even after a second form is made.
TEST_F(ApplicationTest, FirstFormIsTheMainForm) {
    TForm& second = MakeForm();
    EXPECT_EQ(App->MainForm(), Main);
    EXPECT_NE(App->MainForm(), &second);
}

// Each of the five close routes must reach the same close query. AllowClose stays false here, so
// every one is refused.
TEST_F(ApplicationTest, EveryCloseRequestGoesThroughTheCloseQuery) {
    struct Case {
        const char* name;
        std::function<void()> request;
    };
    const Case cases[] = {
        {"window manager close", [&] { Headless->CloseWindow(*Main); }},
        {"Alt+F4", [&] { Headless->KeyDown(*Main, VK_F4, ssAlt); }},
        {"quit", [&] { Headless->Quit(); }},
        {"SIGTERM", [&] { std::raise(SIGTERM); }},
        {"SIGINT", [&] { std::raise(SIGINT); }},
    };
    // CloseQueries is reset per case but Closes is not, so a single close in any case would also
    // fail every later case.
    for (const auto& c : cases) {
        CloseQueries = 0;
        // The request is only queued or raised here. ProcessMessages is what delivers it to the
        // form.
        c.request();
        App->ProcessMessages();
        EXPECT_EQ(CloseQueries, 1) << c.name;
        EXPECT_EQ(Closes, 0) << c.name << ": refused, so no close";
        EXPECT_TRUE(Main->Visible()) << c.name;
    }
}

// The timer fires once at 6000 ms, allows the close and closes the main form, and that ends Run.
TEST_F(ApplicationTest, AllowedCloseOfTheMainFormEndsRun) {
    auto* timer = new TTimer(Main);
    timer->SetInterval(6000);
    timer->OnTimer = TNotifyEvent([this](TObject*) {
        AllowClose = true;
        Main->Close();
    });
    App->Run();
    EXPECT_EQ(Closes, 1);
    // Exactly 6000 means the loop's clock stood at the timer's interval when the run ended, with
    // no time counted after the close.
    EXPECT_EQ(App->NowMs(), 6000u);
    EXPECT_FALSE(Main->Visible());
}

// The first click lands on the throwing control (x 100..150). The second lands on the probe (x
// 0..50), and it must still be handled after the error.
TEST_F(ApplicationTest, ErrorInAClickHandlerIsShownAndTheLoopGoesOn) {
    auto* button = new TProbe(Main, Main, "Button", {0, 0, 50, 50}, Log);
    int clicks = 0;
    struct TThrowing : TCustomControl {
        using TCustomControl::TCustomControl;
    };
    auto* thrower = new TThrowing(Main);
    thrower->SetBounds(100, 0, 50, 50);
    thrower->SetParent(Main);
    thrower->OnClick = TNotifyEvent([&](TObject*) {
        ++clicks;
        throw Exception("Cannot create file /x/y");
    });
    Headless->Click(*Main, {120, 20});
    Headless->Click(*Main, {20, 20});
    App->ProcessMessages();
    EXPECT_EQ(clicks, 1);
    // Exactly one error box is expected, so the exception is reported once and is not raised out
    // of ProcessMessages.
    ASSERT_EQ(Dialogs->Shown.size(), 1u);
    EXPECT_EQ(Dialogs->Shown[0].Text, "Cannot create file /x/y");
    EXPECT_EQ(Dialogs->Shown[0].Caption, "Error");
    EXPECT_EQ(Dialogs->Shown[0].Flags, MB_OK | MB_ICONERROR);
    EXPECT_NE(std::find(Log.begin(), Log.end(), "click Button"), Log.end()) << "the next event still arrives";
    (void)button;
}

// The exception from OnCreate must not escape Create. It must show up only as an error box.
TEST_F(ApplicationTest, ErrorInOnCreateIsShownAndCreationGoesOn) {
    auto* form = new TForm(App.get());
    App->AddForm(*form);
    form->OnCreate = TNotifyEvent([](TObject*) { throw Exception("Stream read error"); });
    EXPECT_NO_THROW(form->Create(TFormSource::Code));
    ASSERT_EQ(Dialogs->Shown.size(), 1u);
    EXPECT_EQ(Dialogs->Shown[0].Text, "Stream read error");
}

// The timer ends the box on its fifth 100 ms tick. The queued click is checked to be dropped, not
// deferred: afterwards clicks only reaches 1, not 2.
TEST_F(ApplicationTest, ShowModalRunsANestedLoopInWhichTimersGoOn) {
    TForm& box = MakeForm(100, 50);
    int ticks = 0;
    auto* timer = new TTimer(Main);
    timer->SetInterval(100);
    timer->OnTimer = TNotifyEvent([&](TObject*) {
        if (++ticks == 5) box.SetModalResult(IDOK);
    });
    int clicks = 0;
    Main->OnClick = TNotifyEvent([&](TObject*) { ++clicks; });
    Headless->Click(*Main, {5, 5}); // arrives while the box is up: the main form takes no input then
    EXPECT_EQ(box.ShowModal(), IDOK);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(box.Visible());
    Headless->Click(*Main, {5, 5});
    App->ProcessMessages();
    EXPECT_EQ(clicks, 1);
}

// The main form closing under a box (a timer's doing) ends the box too, unanswered, so the run
// can end instead of leaving a box without its window.
TEST_F(ApplicationTest, ABoxStillUpWhenTheMainFormClosesGoesWithIt) {
    AllowClose = true;
    TForm& box = MakeForm(100, 50);
    auto* timer = new TTimer(Main);
    timer->SetInterval(100);
    timer->OnTimer = TNotifyEvent([&](TObject*) { Main->Close(); });
    // Nothing set a modal result, so ShowModal returns 0 when the main form's close takes the box
    // down.
    EXPECT_EQ(box.ShowModal(), 0);
    EXPECT_FALSE(box.Visible());
    EXPECT_TRUE(App->MainFormHasClosed());
}

// "ab" is typed before anything has focus, so the form hears it. After the click focuses the
// field, "C:\Gamez" goes to the field, and the backspace removes the z before "s" is added.
TEST_F(ApplicationTest, KeysReachTheFocusedControlAndTheFormOtherwise) {
    struct TField : TCustomControl {
        explicit TField(TComponent* owner) : TCustomControl(owner) { SetTabStop(true); }
        std::string Text;
        // Backspace removes the last character and does nothing on empty text. Every other key is
        // appended as is.
        void KeyPress(char& key) override {
            if (key == VK_BACK) {
                if (!Text.empty()) Text.pop_back();
            } else {
                Text += key;
            }
        }
    };
    auto* field = new TField(Main);
    field->SetBounds(0, 0, 100, 20);
    field->SetParent(Main);
    std::string formKeys;
    Main->OnKeyPress = TKeyPressEvent([&](TObject*, char& key) { formKeys += key; });
    Headless->Type(*Main, "ab");
    Headless->Click(*Main, {10, 10}); // focuses the field
    Headless->Type(*Main, "C:\\Gamez");
    Headless->Type(*Main, std::string(1, static_cast<char>(VK_BACK)) + "s");
    App->ProcessMessages();
    EXPECT_EQ(formKeys, "ab");
    EXPECT_EQ(field->Text, "C:\\Games");
    EXPECT_TRUE(field->Focused());
    field->Hide();
    EXPECT_FALSE(field->Focused()) << "focus leaves a hidden control";
}

// SetUp made no timers and queued nothing, so HandleMessage has nothing to wait for and must throw
// rather than block.
TEST_F(ApplicationTest, IdleHeadlessLoopWithNothingToWaitForSaysSo) {
    EXPECT_THROW(App->HandleMessage(), Exception);
}

// A 200 by 100 form placed at 300,250 ends at 500,350. Centring therefore puts the screen at 800
// by 600, and the native window gets the same bounds.
TEST_F(ApplicationTest, FormCentresOnTheScreenWhenFirstShown) {
    TForm& form = MakeForm(200, 100);
    form.SetPosition(TPosition::poScreenCenter);
    form.Show();
    EXPECT_EQ(form.Left(), 300);
    EXPECT_EQ(form.Top(), 250);
    EXPECT_EQ(Headless->WindowOf(form)->Bounds, (TRect{300, 250, 500, 350}));
}

// A shape set on a top-level form is passed to its native window. A form given a parent loses its
// native window but keeps showing, and gets a window back when the parent is cleared.
TEST_F(ApplicationTest, TopLevelShapeReachesTheWindowAndAChildFormHasNoWindow) {
    TRegion shape(TRect{5, 30, 150, 90});
    Main->SetShape(shape);
    ASSERT_NE(Headless->WindowOf(*Main), nullptr);
    EXPECT_EQ(Headless->WindowOf(*Main)->WindowShape, std::optional<TRegion>(shape));
    TForm& slide = MakeForm(50, 50);
    slide.Show();
    slide.SetParent(Main);
    EXPECT_EQ(slide.NativeWindow(), nullptr);
    EXPECT_TRUE(slide.Showing());
    slide.SetParent(nullptr);
    EXPECT_NE(slide.NativeWindow(), nullptr);
}

// With KeyPreview the form's handlers see the focused control's keys first: a key they set to 0
// goes no further, any other goes on to the control; without it the control alone hears them. A
// handler that takes the focus away keeps the key from the control that had it.
TEST_F(ApplicationTest, KeyPreviewLetsTheFormTakeKeysBeforeTheFocusedControl) {
    // The field logs each key down as "d" plus its code and each key press as "p" plus its
    // character, in arrival order.
    struct TField : TCustomControl {
        using TCustomControl::TCustomControl;
        std::string Heard;
        void KeyDown(unsigned& key, TShiftState) override { Heard += "d" + std::to_string(key) + " "; }
        void KeyPress(char& key) override { Heard += std::string("p") + key + " "; }
    };
    auto* field = new TField(Main);
    field->SetBounds(0, 0, 50, 20);
    field->SetParent(Main);
    field->SetTabStop(true);
    field->SetFocus();
    std::string formHeard;
    // The form's key-down handler swallows Tab by setting it to 0. On Escape it takes the focus
    // away, which the last part of the test relies on.
    Main->OnKeyDown = TKeyEvent([&](TObject*, unsigned& key, TShiftState) {
        formHeard += "d" + std::to_string(key) + " ";
        if (key == VK_TAB) key = 0;
        if (key == VK_ESCAPE) App->SetFocusedControl(nullptr);
    });
    Main->OnKeyPress = TKeyPressEvent([&](TObject*, char& key) {
        formHeard += std::string("p") + key + " ";
        if (key == 'x') key = 0;
    });
    const auto type = [&] {
        Headless->KeyDown(*Main, VK_TAB);
        Headless->KeyDown(*Main, 'A');
        Headless->Type(*Main, "xa");
        App->ProcessMessages();
    };

    // KeyPreview is off, so the field alone hears Tab (9), 'A' (65), 'x' and 'a'.
    type();
    EXPECT_EQ(formHeard, "");
    EXPECT_EQ(field->Heard, "d9 d65 px pa ");

    Main->SetKeyPreview(true);
    formHeard.clear();
    field->Heard.clear();
    type();
    // With preview on, the form hears every key first. Tab and 'x' were zeroed, so the field hears
    // only d65 and pa.
    EXPECT_EQ(formHeard, "d9 d65 px pa ");
    EXPECT_EQ(field->Heard, "d65 pa ");

    formHeard.clear();
    field->Heard.clear();
    // Escape (27) is heard by the form through preview. Its handler clears the focus, so the field
    // never gets it, and the form is not handed it a second time as the unfocused receiver.
    Headless->KeyDown(*Main, VK_ESCAPE);
    App->ProcessMessages();
    EXPECT_EQ(formHeard, "d27 ") << "the form hears the key once";
    EXPECT_EQ(field->Heard, "");
}

} // namespace
} // namespace toolkit::testing
