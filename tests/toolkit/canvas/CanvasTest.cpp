/*
 * Checks TCanvas on small bottom-up DIB surfaces. It covers fills in top-down coordinates, cutting
 * at the surface edges, system colours, the logical origin, clipping with save and restore,
 * CopyRect with and without stretching, and line end points. Results are read back through
 * TCanvasSurface::At or counted with CountPixels.
 */
#include <gtest/gtest.h>

#include "CanvasSurface.h"

using namespace toolkit;

namespace {

// TPixel holds blue, green, red, so red is the last byte.
constexpr TPixel BlackPixel{0, 0, 0};
constexpr TPixel RedPixel{0, 0, 255};
constexpr TPixel BluePixel{255, 0, 0};

// Counts exact matches over every pixel of the surface.
int CountPixels(const TCanvasSurface& s, TPixel pixel) {
    int count = 0;
    for (int32_t y = 0; y < s.Dib->Height(); ++y)
        for (int32_t x = 0; x < s.Dib->Width(); ++x) count += s.At(x, y) == pixel;
    return count;
}

} // namespace

TEST(Canvas, FillsIntoBottomUpMemoryTopDown) {
    TCanvasSurface s(5, 4);
    s.Canvas.Brush().Color = clRed;
    s.Canvas.FillRect({1, 0, 3, 1});
    // Top row is the last row in memory.
    const uint8_t* topRow = s.Dib->Bits() + 3 * s.Dib->Stride();
    // The fill covers columns 1 and 2 of the top row. Offsets 3 and 6 start those pixels and +2 is
    // their red byte, while column 3 at offset 9 stays 0.
    EXPECT_EQ(topRow[3 + 2], 255);
    EXPECT_EQ(topRow[6 + 2], 255);
    EXPECT_EQ(topRow[9 + 2], 0);
    EXPECT_EQ(CountPixels(s, RedPixel), 2);
}

TEST(Canvas, FillIsCutAtTheMemoryEdges) {
    TCanvasSurface s(4, 4);
    s.Canvas.Brush().Color = clBlue;
    // A fill far past every edge covers exactly the 4 x 4 = 16 pixels.
    s.Canvas.FillRect({-10, -10, 100, 100});
    EXPECT_EQ(CountPixels(s, BluePixel), 16);
}

TEST(Canvas, SystemColoursResolveToFixedValues) {
    TCanvasSurface s(1, 1);
    s.Canvas.Brush().Color = clBtnFace;
    s.Canvas.FillRect({0, 0, 1, 1});
    EXPECT_EQ(s.At(0, 0), (TPixel{200, 208, 212}));
    EXPECT_EQ(ColorToRGB(clWindow), 0xFFFFFFu);
    EXPECT_EQ(ColorToRGB(clWindowText), 0u);
    // RGB puts red in the low byte, so RGB(1, 2, 3) reads as 0x030201.
    EXPECT_EQ(ColorToRGB(RGB(1, 2, 3)), 0x030201u);
}

TEST(Canvas, OriginShiftsLogicalCoordinates) {
    TCanvasSurface s(6, 6);
    s.Canvas.SetOrigin({-2, -3}); // logical (0, 0) lands on device (2, 3)
    s.Canvas.Brush().Color = clRed;
    s.Canvas.FillRect({0, 0, 1, 1});
    EXPECT_EQ(s.At(2, 3), RedPixel);
    EXPECT_EQ(CountPixels(s, RedPixel), 1);
    EXPECT_EQ(s.Canvas.Origin(), (TPoint{-2, -3}));
    EXPECT_EQ(s.Canvas.GetPixel({0, 0}), clRed);
}

TEST(Canvas, ExcludeAndIntersectCutTheFill) {
    TCanvasSurface s(10, 10);
    s.Canvas.IntersectClipRect({2, 2, 8, 8});
    s.Canvas.ExcludeClipRect({4, 4, 6, 6});
    s.Canvas.Brush().Color = clRed;
    s.Canvas.FillRect({0, 0, 10, 10});
    // The 6 x 6 = 36 pixels inside the intersected box, minus the 2 x 2 excluded hole.
    EXPECT_EQ(CountPixels(s, RedPixel), 36 - 4);
    EXPECT_EQ(s.At(4, 4), BlackPixel);
    EXPECT_EQ(s.At(2, 2), RedPixel);
    EXPECT_EQ(s.At(1, 2), BlackPixel);
    // The hole lies inside the box, so the clip box is still the outer rectangle.
    EXPECT_EQ(s.Canvas.ClipBox(), (TRect{2, 2, 8, 8}));
}

TEST(Canvas, RestoreStateBringsBackClipAndOrigin) {
    TCanvasSurface s(10, 10);
    s.Canvas.SaveState();
    s.Canvas.SetOrigin({5, 5});
    s.Canvas.IntersectClipRect({5, 5, 6, 6});
    {
        // The saver restores the clip at the end of its scope, bringing back the single pixel the
        // exclusion emptied.
        TCanvasStateSaver saver(s.Canvas);
        s.Canvas.ExcludeClipRect({5, 5, 6, 6});
        EXPECT_TRUE(s.Canvas.ClipRegion().IsEmpty());
    }
    EXPECT_EQ(s.Canvas.ClipBox(), (TRect{5, 5, 6, 6}));
    // Undoes the origin and clip set after SaveState, leaving no saved state.
    s.Canvas.RestoreState();
    EXPECT_EQ(s.Canvas.Origin(), (TPoint{0, 0}));
    EXPECT_EQ(s.Canvas.ClipBox(), (TRect{0, 0, 10, 10}));
    EXPECT_EQ(s.Canvas.SavedStateCount(), 0u);
}

TEST(Canvas, ClipRectsAreLogicalUnderAnOrigin) {
    TCanvasSurface s(10, 10);
    s.Canvas.SetOrigin({3, 0});
    s.Canvas.IntersectClipRect({3, 0, 5, 1}); // device columns 0 and 1
    // The clip stays on device columns 0 and 1 after the origin returns to zero, so the full fill
    // paints only two pixels.
    s.Canvas.SetOrigin({0, 0});
    s.Canvas.Brush().Color = clRed;
    s.Canvas.FillRect({0, 0, 10, 10});
    EXPECT_EQ(CountPixels(s, RedPixel), 2);
    EXPECT_EQ(s.At(1, 0), RedPixel);
}

TEST(Canvas, CopyRectCopiesABlockAndHonoursClip) {
    TCanvasSurface source(4, 4), dest(8, 8);
    source.Canvas.Brush().Color = clRed;
    source.Canvas.FillRect({0, 0, 2, 2});
    source.Canvas.Brush().Color = clBlue;
    source.Canvas.FillRect({2, 2, 4, 4});
    dest.Canvas.ExcludeClipRect({5, 5, 6, 6});
    // The 4 x 4 source copies 1:1 onto 3..7: red lands on 3..5 x 3..5 and blue on 5..7 x 5..7. The
    // excluded (5, 5) would be blue, which leaves 4 red and 3 blue.
    dest.Canvas.CopyRect({3, 3, 7, 7}, source.Canvas, {0, 0, 4, 4});
    EXPECT_EQ(dest.At(3, 3), RedPixel);
    EXPECT_EQ(dest.At(4, 4), RedPixel);
    EXPECT_EQ(dest.At(5, 5), BlackPixel);
    EXPECT_EQ(dest.At(6, 6), BluePixel);
    EXPECT_EQ(CountPixels(dest, RedPixel), 4);
    EXPECT_EQ(CountPixels(dest, BluePixel), 3);
}

TEST(Canvas, CopyRectStretchesAndNeverReadsOutsideTheSource) {
    TCanvasSurface source(2, 2), dest(8, 8);
    source.Canvas.Brush().Color = clRed;
    source.Canvas.FillRect({0, 0, 1, 2});
    // Copying 2 x 2 onto 4 x 4 doubles each pixel, so the red left column becomes 2 x 4 = 8
    // pixels.
    dest.Canvas.CopyRect({0, 0, 4, 4}, source.Canvas, {0, 0, 2, 2});
    EXPECT_EQ(CountPixels(dest, RedPixel), 8);
    // A source rectangle reaching past the source copies only what exists.
    TCanvasSurface other(8, 8);
    other.Canvas.Brush().Color = clBlue;
    other.Canvas.FillRect({0, 0, 8, 8});
    // Source -3..5 maps 1:1 onto 0..8, and only source 0..2 exists, landing on 3..5. That gives a
    // red and a black column of two pixels each and leaves 60 pixels blue.
    other.Canvas.CopyRect({0, 0, 8, 8}, source.Canvas, {-3, -3, 5, 5});
    EXPECT_EQ(CountPixels(other, RedPixel), 2);
    EXPECT_EQ(CountPixels(other, BlackPixel), 2);
    EXPECT_EQ(CountPixels(other, BluePixel), 60);
    EXPECT_EQ(other.At(3, 3), RedPixel);
}

TEST(Canvas, LineStopsBeforeItsEndPoint) {
    TCanvasSurface s(5, 5);
    s.Canvas.Pen().Color = clRed;
    // From x 0 to 4 the line covers x 0..3, four pixels.
    s.Canvas.Line({0, 2}, {4, 2});
    EXPECT_EQ(CountPixels(s, RedPixel), 4);
    EXPECT_EQ(s.At(4, 2), BlackPixel);
}
