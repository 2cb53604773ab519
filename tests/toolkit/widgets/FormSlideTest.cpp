/*
 * Tests the container that holds one form at a time and, with the vertical drip effect, swaps in
 * another form row by row, running the message loop between rows. SetUp places a 41x30 container
 * on a black main form and shows a blue form in it before the drip effect is chosen, so that first
 * change happens at once and every later ShowForm animates. The incoming form paints each row y in
 * green level RowLevel(y), so one pixel tells which source row reached the container's view.
 * CountTurns posts a key whose handler posts another while the slide runs, so each handled key
 * marks one turn of the loop inside the transition.
 */
#include <functional>
#include <map>

#include "WidgetFixture.h"
#include "toolkit/classes/DescriptionReader.h"
#include "toolkit/widgets/AHMFormSlide.h"

namespace toolkit::testing {
namespace {

// A height of 30 gives 30 source rows, and so the 30 turns the drip test expects.
constexpr int SlideWidth = 41, SlideHeight = 30;

// Green level of source row y in the incoming slide's picture.
int RowLevel(int y) {
    // Row 0 gives 8 and row 29 gives 240, so every row of the 30-row slide stays within a byte.
    return 8 * y + 8;
}

class FormSlideTest : public WidgetTest {
protected:
    void SetUp() override {
        Main = &MakeForm(200, 100);
        Main->SetColor(clBlack);
        Slide = new TAHMFormSlide(Main);
        Slide->SetBounds(20, 10, SlideWidth, SlideHeight);
        Slide->SetParent(Main);
        Main->Show();
        Previous = &MakeSlideForm("Previous");
        Previous->SetColor(clBlue);
        Incoming = &MakeSlideForm("Incoming");
        Incoming->OnPaint = TNotifyEvent([this](TObject*) {
            for (int y = 0; y < Incoming->Height(); ++y) {
                // The cast to uint8_t wraps levels above 255 on taller slides. Row 40 gives 328,
                // which is painted as 72.
                Incoming->Canvas().Brush().Color = RGB(0, static_cast<uint8_t>(RowLevel(y)), 0);
                Incoming->Canvas().FillRect({0, y, Incoming->Width(), y + 1});
            }
        });
        // Shown before the effect is set, so Previous fills the container straight away and no
        // transition runs in SetUp.
        Slide->ShowForm(Previous);
        App->ProcessMessages();
        Slide->SetSlideEffect(TAHMSlideeffects::efDripVertical);
    }

    // Made from code at 392x283, larger than the container, so the tests can check that a shown
    // form is resized to fill it.
    TForm& MakeSlideForm(const std::string& name) {
        auto* form = new TForm(App.get());
        form->SetName(name);
        App->AddForm(*form);
        form->Create(TFormSource::Code);
        form->SetBounds(0, 0, 392, 283);
        return *form;
    }

    // The green level of the container's view at row y.
    int ViewLevel(int y) const { return Slide->View()->Pixels().PixelAt(5, y)[1]; }
    // Reads column 5 of the transition's own picture, not the screen. Index 0 is read as blue, and
    // ViewLevel reads index 1 as green.
    int ViewBlue(int y) const { return Slide->View()->Pixels().PixelAt(5, y)[0]; }

    // Posts a key to the main form whose handler runs once per turn of the loop during the transition.
    void CountTurns(std::function<void(int turn)> each) {
        // Each call counts a turn, runs the caller's probe, and queues the next key only while a
        // transition is running, so the chain stops by itself.
        Main->OnKeyDown = TKeyEvent([this, each](TObject*, unsigned&, TShiftState) {
            ++Turns;
            each(Turns);
            if (Slide->Running()) Headless->KeyDown(*Main, VK_SPACE);
        });
        // The first key is queued before ShowForm, so the transition already finds a message
        // pending on its first turn.
        Headless->KeyDown(*Main, VK_SPACE);
    }

    TForm* Main = nullptr;
    TAHMFormSlide* Slide = nullptr;
    TForm* Previous = nullptr;
    TForm* Incoming = nullptr;
    int Turns = 0;
};

TEST_F(FormSlideTest, EfNoneShowsTheFirstFormAtOnceFillingTheContainer) {
    EXPECT_EQ(Slide->CurrentForm(), Previous);
    EXPECT_EQ(Previous->Parent(), Slide);
    EXPECT_EQ(Previous->BoundsRect(), (TRect{0, 0, SlideWidth, SlideHeight}));
    EXPECT_EQ(Previous->BorderStyle(), TBorderStyle::bsNone);
    EXPECT_FALSE(Slide->Running());
    // Main-form point (25,15) lies inside the container, which covers x 20..60 and y 10..39, and
    // there it shows Previous's blue.
    EXPECT_EQ(PixelAt(*Main, 25, 15), 0x0000FFu);
}

TEST_F(FormSlideTest, DripAfterKRowsShowsTheLowerRowsAndStreaksTheLastAboveThem) {
    // Snapshots are taken after 1 row, 7 rows and all rows.
    std::map<int, std::vector<int>> seen; // turn -> level of every displayed row
    CountTurns([&](int turn) {
        if (turn == 1 || turn == 7 || turn == SlideHeight) {
            std::vector<int> rows;
            for (int y = 0; y < SlideHeight; ++y) rows.push_back(ViewLevel(y));
            seen[turn] = rows;
        }
    });
    Slide->ShowForm(Incoming);
    ASSERT_EQ(Turns, SlideHeight) << "pending messages are handled once per source row";
    for (const auto& [k, rows] : seen)
        for (int y = 0; y < SlideHeight; ++y) {
            // After k rows, the bottom k rows show their own level and each row above repeats the
            // highest one shown. With k = 7, rows 23..29 are themselves and rows 0..22 all read
            // RowLevel(23) = 192.
            const int source = y >= SlideHeight - k ? y : SlideHeight - k;
            EXPECT_EQ(rows[static_cast<std::size_t>(y)], RowLevel(source))
                << "after " << k << " rows, row " << y;
        }
    EXPECT_EQ(Slide->CurrentForm(), Incoming);
    EXPECT_EQ(Incoming->BoundsRect(), (TRect{0, 0, SlideWidth, SlideHeight}));
    EXPECT_FALSE(Previous->Visible());
    EXPECT_EQ(Previous->Parent(), nullptr) << "the previous form goes back to its parent, a top-level window";
    EXPECT_EQ(Slide->View(), nullptr);
    App->ProcessMessages();
    // Once repainted, container row 3 sits at main-form y 13 with green 32, which reads as 32 << 8
    // = 0x2000.
    EXPECT_EQ(PixelAt(*Main, 25, 10 + 3), unsigned(RowLevel(3)) << 8);
}

TEST_F(FormSlideTest, DripTakesAboutAThirdOfASecondWithAFrameForSeveralRows) {
    // With nothing pending the drip waits between frames; the rows in between reach the screen
    // with the next frame, so the picture it ends on is the whole incoming one.
    constexpr int TallHeight = 90;
    // A taller 90-row container, so the timing and the frame count are measured over more rows.
    Slide->SetBounds(20, 10, SlideWidth, TallHeight);
    App->ProcessMessages();
    const THeadlessWindow& window = *Headless->WindowOf(*Main);
    const int presentsBefore = window.PresentCount;
    const std::uint64_t start = Headless->NowMs();
    Slide->ShowForm(Incoming);
    const std::uint64_t took = Headless->NowMs() - start;
    const int frames = window.PresentCount - presentsBefore;
    EXPECT_GE(took, 285u);
    EXPECT_LE(took, 330u);
    EXPECT_GE(frames, 10);
    // At most 30 presents for 90 rows, so each frame carries at least three rows on average.
    EXPECT_LE(frames, TallHeight / 3);
    App->ProcessMessages();
    for (int y = 0; y < TallHeight; ++y)
        EXPECT_EQ(PixelAt(*Main, 25, 10 + y), unsigned(RowLevel(y) & 0xFF) << 8) << "row " << y;
}

TEST_F(FormSlideTest, OnShowRunsBeforeTheFirstRowWithTheOldPictureInSight) {
    // Both stay -1 if OnShow never runs, and then the checks fail.
    int turnsAtShow = -1, blueAtShow = -1;
    Incoming->OnShow = TNotifyEvent([&](TObject*) {
        turnsAtShow = Turns;
        blueAtShow = ViewBlue(SlideHeight - 1);
    });
    CountTurns([](int) {});
    Slide->ShowForm(Incoming);
    // Zero turns means OnShow ran before any row was drawn, while the view's bottom row still held
    // the outgoing blue.
    EXPECT_EQ(turnsAtShow, 0);
    EXPECT_EQ(blueAtShow, 0xFF) << "the outgoing picture is what the transition starts from";
}

TEST_F(FormSlideTest, ShowFormDuringATransitionIsDropped) {
    TForm& third = MakeSlideForm("Third");
    bool thirdShown = false;
    third.OnShow = TNotifyEvent([&](TObject*) { thirdShown = true; });
    TForm* currentDuring = nullptr;
    CountTurns([&](int turn) {
        // Only the fifth turn tries to change forms in the middle of the transition.
        if (turn != 5) return;
        Slide->ShowForm(&third);
        currentDuring = Slide->CurrentForm();
    });
    Slide->ShowForm(Incoming);
    // During the transition, CurrentForm already reports the incoming form.
    EXPECT_EQ(currentDuring, Incoming);
    EXPECT_FALSE(thirdShown);
    EXPECT_EQ(third.Parent(), nullptr);
    EXPECT_EQ(Slide->CurrentForm(), Incoming);
}

TEST_F(FormSlideTest, NoFormOrTheCurrentFormIsDropped) {
    int shows = 0;
    Previous->OnShow = TNotifyEvent([&](TObject*) { ++shows; });
    // Both calls are ignored: a null form and the form already showing. Previous's OnShow never
    // fires.
    Slide->ShowForm(nullptr);
    Slide->ShowForm(Previous);
    EXPECT_EQ(shows, 0);
    EXPECT_EQ(Slide->CurrentForm(), Previous);
}

// Where the change of forms meets an error.
enum class TFailure { OutgoingPaint, IncomingPaint, IncomingShow };

// Each instance makes one stage of the change throw: painting the outgoing form, painting the
// incoming form, or showing the incoming form.
class FormSlideFailureTest : public FormSlideTest, public ::testing::WithParamInterface<TFailure> {};

// The error reaches the caller once, after the change is complete: the container never sticks on a
// form it cannot draw, and the next ShowForm is not dropped.
TEST_P(FormSlideFailureTest, TheChangeCompletesAndTheErrorFollowsIt) {
    // One throwing handler, installed wherever the parameter chooses.
    const TNotifyEvent raise([](TObject*) { throw Exception("form failed"); });
    switch (GetParam()) {
    case TFailure::OutgoingPaint:
        Previous->OnPaint = raise;
        break;
    case TFailure::IncomingPaint:
        Incoming->OnPaint = raise;
        break;
    case TFailure::IncomingShow:
        Incoming->OnShow = raise;
        break;
    }
    try {
        Slide->ShowForm(Incoming);
        // Reached only if ShowForm returns normally, which counts as losing the error.
        ADD_FAILURE() << "the error was lost";
    } catch (const Exception& e) {
        EXPECT_STREQ(e.what(), "form failed");
    }
    // The state after the error is the same as after a normal change: incoming current, visible
    // and filling the container, previous hidden and unparented, no transition left running, no
    // view.
    EXPECT_EQ(Slide->CurrentForm(), Incoming);
    EXPECT_TRUE(Incoming->Visible());
    EXPECT_EQ(Incoming->BoundsRect(), (TRect{0, 0, SlideWidth, SlideHeight}));
    EXPECT_FALSE(Previous->Visible());
    EXPECT_EQ(Previous->Parent(), nullptr);
    EXPECT_FALSE(Slide->Running());
    EXPECT_EQ(Slide->View(), nullptr);

    TForm& third = MakeSlideForm("Third");
    bool thirdShown = false;
    third.OnShow = TNotifyEvent([&](TObject*) { thirdShown = true; });
    // The throwing paint handler is cleared so the next change can draw the incoming form as its
    // outgoing picture. The third form must then really show.
    Incoming->OnPaint = TNotifyEvent();
    Slide->ShowForm(&third);
    EXPECT_TRUE(thirdShown);
    EXPECT_EQ(Slide->CurrentForm(), &third);
}

INSTANTIATE_TEST_SUITE_P(Failures, FormSlideFailureTest,
                         ::testing::Values(TFailure::OutgoingPaint, TFailure::IncomingPaint,
                                           TFailure::IncomingShow),
                         [](const auto& info) {
                             // Names each instance after its failure point in the test listing.
                             switch (info.param) {
                             case TFailure::OutgoingPaint:
                                 return "OutgoingPaint";
                             case TFailure::IncomingPaint:
                                 return "IncomingPaint";
                             case TFailure::IncomingShow:
                                 return "IncomingShow";
                             }
                             // Reached only for a value outside the three listed.
                             return "";
                         });

TEST_F(FormSlideTest, SlideEffectIsStoredByName) {
    auto& root = *new TForm(App.get());
    root.SetName("Holder");
    // The effect is written in the description by its enumerator name. The test checks the value
    // that reading it produces, and also pins that value's number.
    ReadDescription(
        root, "object Holder: TForm\n object Box: TAHMFormSlide\n SlideEffect = efDripVertical\n end\nend\n");
    auto& box = root.Component<TAHMFormSlide>("Box");
    EXPECT_EQ(box.SlideEffect(), TAHMSlideeffects::efDripVertical);
    EXPECT_EQ(static_cast<int>(box.SlideEffect()), 42);
}

} // namespace
} // namespace toolkit::testing
