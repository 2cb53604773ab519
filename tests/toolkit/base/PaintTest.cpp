/*
 * Checks how a form composes its children into its framebuffer: z-order among windowed siblings,
 * partial repaint of invalid areas, shapes, a non-windowed control painting on its parent, PaintTo
 * onto a separate surface, and exceptions thrown from Paint. The fixture places a black 200 x 100
 * form at (10, 20), with a red probe Low and a blue probe High that overlap at 50..100 x 50..100.
 * Each test changes colours, bounds or visibility and pumps messages with ProcessMessages so the
 * repaint happens. It then reads pixels back with PixelAt and checks the region and count of the
 * headless window's presents.
 */
#include <gtest/gtest.h>

#include "ToolkitFixture.h"

namespace toolkit::testing {
namespace {

// Expected pixels in the 0xRRGGBB form PixelAt returns; the tests expect clLime to read back as
// Green.
constexpr unsigned Red = 0xFF0000, Blue = 0x0000FF, Green = 0x00FF00, Yellow = 0xFFFF00, Black = 0x000000;

class PaintTest : public ToolkitTest {
protected:
    // Form 200 x 100 in black; Low (0..100 x 0..100, red) below High (50..150 x 50..100, blue).
    void SetUp() override {
        Form = &MakeForm();
        Form->SetColor(clBlack);
        Low = new TProbe(Form, Form, "Low", {0, 0, 100, 100}, Log);
        Low->SetColor(clRed);
        High = new TProbe(Form, Form, "High", {50, 50, 150, 100}, Log);
        High->SetColor(clBlue);
        // Showing and pumping here lets the first full paint finish, so paint and present counts
        // taken inside a test start from a settled frame.
        Form->Show();
        App->ProcessMessages();
    }

    // The headless window behind the form, which records the region of the last present and how
    // many presents happened.
    THeadlessWindow& Window() { return *Headless->WindowOf(*Form); }

    TForm* Form = nullptr;
    TProbe *Low = nullptr, *High = nullptr;
};

TEST_F(PaintTest, OverlappingWindowsShowInZOrder) {
    EXPECT_EQ(PixelAt(*Form, 25, 25), Red);
    EXPECT_EQ(PixelAt(*Form, 75, 75), Blue);
    EXPECT_EQ(PixelAt(*Form, 175, 75), Black);
    // The first frame covers the whole form, 200 x 100 from the form's own origin.
    EXPECT_EQ(Window().LastPresented.BoundingBox(), (TRect{0, 0, 200, 100}));
}

TEST_F(PaintTest, LowerWindowRepaintsOnlyWhatIsNotCoveredAndNothingElseRepaints) {
    // High's paint count before the change, used to prove that being on top kept it from
    // repainting.
    const int highPaints = High->Paints;
    Low->SetColor(clLime); // invalidates all of Low
    App->ProcessMessages();
    EXPECT_EQ(PixelAt(*Form, 25, 25), Green);
    EXPECT_EQ(PixelAt(*Form, 75, 75), Blue) << "the window above keeps its pixels";
    EXPECT_EQ(High->Paints, highPaints);
    // Low's area minus the part High covers is an L shape whose bounding box is still 0..100 x
    // 0..100, so only the point check that follows proves the covered square was left out.
    TRegion expected(TRect{0, 0, 100, 100});
    expected.Exclude(TRect{50, 50, 150, 100});
    EXPECT_EQ(Window().LastPresented.BoundingBox(), expected.BoundingBox());
    EXPECT_FALSE(Window().LastPresented.Contains({75, 75}));
}

TEST_F(PaintTest, InvalidRectangleIsAllThatIsPaintedAndPresented) {
    const int presents = Window().PresentCount;
    Low->SetColor(clLime);
    // Dropping the invalidation SetColor made leaves only the next rectangle dirty, so only that
    // rectangle shows the new colour.
    Low->ValidateAll();
    Low->InvalidateRect({10, 10, 20, 20});
    App->ProcessMessages();
    EXPECT_EQ(Window().PresentCount, presents + 1);
    EXPECT_EQ(Window().LastPresented, TRegion(TRect{10, 10, 20, 20}));
    EXPECT_EQ(PixelAt(*Form, 15, 15), Green);
    EXPECT_EQ(PixelAt(*Form, 25, 25), Red) << "outside the invalid rectangle nothing changes";
    // A second pump with nothing invalid must not present again.
    App->ProcessMessages();
    EXPECT_EQ(Window().PresentCount, presents + 1) << "nothing invalid, nothing presented";
}

TEST_F(PaintTest, ChildOfLowerWindowIsCoveredByItsParentsUpperSibling) {
    // The child covers 40..90 x 40..90 in form coordinates because Low sits at the form's origin;
    // (75, 75) lies in it but also under High.
    auto* child = new TProbe(Form, Low, "Child", {40, 40, 90, 90}, Log);
    child->SetColor(clYellow);
    App->ProcessMessages();
    EXPECT_EQ(PixelAt(*Form, 45, 45), Yellow);
    EXPECT_EQ(PixelAt(*Form, 75, 75), Blue);
    EXPECT_EQ(PixelAt(*Form, 30, 30), Red);
}

TEST_F(PaintTest, ShapedPanelCutsItsOwnAndItsChildrensPainting) {
    // High's shape keeps only its left half; its child spans both halves.
    auto* child = new TProbe(Form, High, "Child", {0, 0, 100, 50}, Log);
    child->SetColor(clYellow);
    // The child's 0..100 x 0..50 lands on form 50..150 x 50..100, and the shape keeps only 50..100
    // x 50..100. So (125, 75) is outside the shape and, being past Low's right edge, shows the
    // form's black.
    High->SetShape(TRegion(TRect{0, 0, 50, 50}));
    App->ProcessMessages();
    EXPECT_EQ(PixelAt(*Form, 75, 75), Yellow);
    EXPECT_EQ(PixelAt(*Form, 125, 75), Black) << "outside the shape the form shows";
    EXPECT_EQ(PixelAt(*Form, 25, 75), Red);
}

TEST_F(PaintTest, NonWindowedControlPaintsOnItsParentBelowWindowedSiblings) {
    struct TSwatch : TGraphicControl {
        using TGraphicControl::TGraphicControl;
        void Paint() override {
            Canvas().Brush().Color = clLime;
            Canvas().FillRect(ClientRect());
        }
    };
    auto* swatch = new TSwatch(Form);
    swatch->SetBounds(40, 40, 80, 20); // 40..120 x 40..60, partly under High
    swatch->SetParent(Form);
    App->ProcessMessages();
    // (110, 45) lies above High's top edge at 50, so the swatch shows there.
    EXPECT_EQ(PixelAt(*Form, 110, 45), Green);
    EXPECT_EQ(PixelAt(*Form, 110, 55), Blue) << "the windowed sibling lies above";
    EXPECT_EQ(PixelAt(*Form, 45, 45), Red) << "the windowed sibling Low lies above too";
}

TEST_F(PaintTest, ScreenRectanglesFollowTheParents) {
    auto* child = new TProbe(Form, High, "Child", {5, 6, 15, 16}, Log);
    // The form at (10, 20), High at (50, 50) in the form and the child at (5, 6) in High add up to
    // the screen position; FormOffset leaves out the form's own position.
    EXPECT_EQ(child->WindowRect(), (TRect{10 + 50 + 5, 20 + 50 + 6, 10 + 50 + 15, 20 + 50 + 16}));
    EXPECT_EQ(child->ScreenToClient(child->ClientToScreen({3, 4})), (TPoint{3, 4}));
    EXPECT_EQ(child->FormOffset(), (TPoint{55, 56}));
}

TEST_F(PaintTest, HidingAWindowUncoversWhatIsBeneath) {
    High->Hide();
    App->ProcessMessages();
    EXPECT_EQ(PixelAt(*Form, 75, 75), Red);
    EXPECT_EQ(PixelAt(*Form, 125, 75), Black);
}

TEST_F(PaintTest, PaintToDrawsAControlWithItsChildrenAnywhere) {
    // A white child at High's top-left corner, white being TProbe's default colour.
    new TProbe(Form, High, "Child", {0, 0, 10, 10}, Log);
    auto surface = TDibSection::Create(120, 60);
    TCanvas canvas(surface->Pixels());
    // High's 100 x 50 lands on 10..110 x 5..55 of the surface and its child on 10..20 x 5..15,
    // which the three pixel checks probe.
    High->PaintTo(canvas, 10, 5);
    auto at = [&](int x, int y) {
        const uint8_t* p = surface->Pixels().PixelAt(x, y);
        // Bytes lie blue, green, red and are packed here into 0xRRGGBB, as PixelAt does.
        return unsigned{p[2]} << 16 | unsigned{p[1]} << 8 | p[0];
    };
    EXPECT_EQ(at(15, 10), 0xFFFFFFu) << "the white child";
    EXPECT_EQ(at(50, 30), Blue);
    EXPECT_EQ(at(5, 5), Black) << "outside the control nothing is drawn";
}

TEST_F(PaintTest, ErrorInPaintGoesToTheErrorBoxAndOtherWindowsStillPaint) {
    struct TFaulty : TCustomControl {
        using TCustomControl::TCustomControl;
        void Paint() override { throw Exception("paint failed"); }
    };
    // The faulty control at 160..200 x 0..40 overlaps neither probe, and Low's colour change
    // triggers a repaint in the same pump.
    auto* faulty = new TFaulty(Form);
    faulty->SetBounds(160, 0, 40, 40);
    faulty->SetParent(Form);
    Low->SetColor(clLime);
    App->ProcessMessages();
    // The exception is shown once in an error box captioned Error, and ProcessMessages returns
    // normally.
    ASSERT_EQ(Dialogs->Shown.size(), 1u);
    EXPECT_EQ(Dialogs->Shown[0].Text, "paint failed");
    EXPECT_EQ(Dialogs->Shown[0].Caption, "Error");
    EXPECT_EQ(PixelAt(*Form, 25, 25), Green);
}

// Beneath its siblings, a window whose painting raises keeps neither the windows above it from
// painting nor the frame from reaching the screen; the error is reported once.
TEST_F(PaintTest, ErrorInALowerWindowStillPaintsTheOthersAndPresentsTheFrame) {
    struct TFaulty : TCustomControl {
        using TCustomControl::TCustomControl;
        void Paint() override { throw Exception("paint failed"); }
    };
    auto* faulty = new TFaulty(Form);
    faulty->SetBounds(0, 0, 200, 100);
    faulty->SetParent(Form);
    // Sending the full-form faulty control to the back puts it under both probes, which repaint in
    // the same pump after their colour changes.
    Form->SendToBack(*faulty);
    Low->SetColor(clLime);
    High->SetColor(clYellow);
    const int presents = Window().PresentCount;
    App->ProcessMessages();
    ASSERT_EQ(Dialogs->Shown.size(), 1u);
    EXPECT_EQ(Dialogs->Shown[0].Text, "paint failed");
    EXPECT_EQ(PixelAt(*Form, 25, 25), Green);
    EXPECT_EQ(PixelAt(*Form, 75, 75), Yellow);
    // A single present for the whole pump, covering both probes' areas.
    EXPECT_EQ(Window().PresentCount, presents + 1);
    EXPECT_TRUE(Window().LastPresented.Contains({25, 25}));
    EXPECT_TRUE(Window().LastPresented.Contains({75, 75}));
}

} // namespace
} // namespace toolkit::testing
