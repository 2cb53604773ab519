/*
 * Tests the segmented progress gauge on a black form. SetUp gives it white segments, a black
 * inside and no gap, so the filled width can be read off pixels along the bar's middle row.
 * Percentages up to 255 are stored, while the bar stops at full width from 100 on.
 */
#include "WidgetFixture.h"
#include "toolkit/widgets/AHMGauge.h"

namespace toolkit::testing {
namespace {

class GaugeTest : public WidgetTest {
protected:
    void SetUp() override {
        Form = &MakeForm(300, 60);
        Form->SetColor(clBlack);
        Gauge = new TAHMGauge(Form);
        Gauge->SetBounds(10, 10, 234, 35);
        Gauge->SetSegmentColor(clWhite);
        Gauge->SetInsideColor(clBlack);
        Gauge->SetSegmentGap(0);
        Gauge->SetParent(Form);
        Form->Show();
    }

    TForm* Form = nullptr;
    TAHMGauge* Gauge = nullptr;
};

TEST_F(GaugeTest, BarFollowsPercentageAndStopsAtAHundred) {
    // BarRect is relative to the gauge, which sits at (10,10) on the form.
    const TRect bar = Gauge->BarRect();
    struct Case {
        int percentage, expectedWidth;
    };
    // The expected widths use integer division, so 1% of a bar 230 wide would be 2 pixels. From
    // 100% on, the bar stays at full width.
    for (const Case c : {Case{0, 0}, Case{1, bar.Width() / 100}, Case{50, bar.Width() / 2},
                         Case{100, bar.Width()}, Case{150, bar.Width()}, Case{255, bar.Width()}}) {
        Gauge->SetPercentage(c.percentage);
        App->ProcessMessages();
        EXPECT_EQ(Gauge->Percentage(), c.percentage);
        EXPECT_EQ(Gauge->BarWidth(), c.expectedWidth) << c.percentage;
        const int y = 10 + bar.Top + bar.Height() / 2;
        // The last filled pixel must be white and the first unfilled one black. Each check is
        // skipped where that pixel would fall outside the bar.
        if (c.expectedWidth > 0) {
            EXPECT_EQ(PixelAt(*Form, 10 + bar.Left + c.expectedWidth - 1, y), 0xFFFFFFu);
        }
        if (c.expectedWidth < bar.Width()) {
            EXPECT_EQ(PixelAt(*Form, 10 + bar.Left + c.expectedWidth, y), 0u);
        }
    }
}

TEST_F(GaugeTest, PercentageOutsideAByteIsBroughtToTheNearerEnd) {
    // Out-of-range values are clamped to 0..255, not wrapped.
    Gauge->SetPercentage(300);
    EXPECT_EQ(Gauge->Percentage(), 255);
    Gauge->SetPercentage(-4);
    EXPECT_EQ(Gauge->Percentage(), 0);
}

TEST_F(GaugeTest, LoweredFrameAndSegmentGaps) {
    Gauge->SetSegmentGap(2);
    Gauge->SetSegmentWidth(8);
    Gauge->SetPercentage(100);
    App->ProcessMessages();
    // The frame's corners at (0,0) and (233,34) of the 234x35 gauge show the lowered bevel.
    EXPECT_EQ(PixelAt(*Form, 10, 10), Rgb(clBtnShadow)) << "lowered: dark top-left";
    EXPECT_EQ(PixelAt(*Form, 10 + 233, 10 + 34), Rgb(clBtnHighlight)) << "light bottom-right";
    const TRect bar = Gauge->BarRect();
    const int y = 10 + bar.Top + 1;
    // With 8-pixel segments and a gap of 2, offsets 0..7 are white, 8..9 are black, and the next
    // segment starts at 10.
    EXPECT_EQ(PixelAt(*Form, 10 + bar.Left + 7, y), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(*Form, 10 + bar.Left + 8, y), 0u) << "the gap after the first segment";
    EXPECT_EQ(PixelAt(*Form, 10 + bar.Left + 10, y), 0xFFFFFFu);
}

} // namespace
} // namespace toolkit::testing
