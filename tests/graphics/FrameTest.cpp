/*
 * Checks DrawFrame and DrawAligned. DrawFrame stretches an odd-sized level channel over a
 * rectangle by repeating its centre row and column, then shades the surface with it. DrawAligned
 * places a level channel by a TChannelAlign mode: it shades when the colour is clNone and colours
 * otherwise, but frame modes always shade. Tiles are cut at the target rectangle. Even sizes,
 * one-pixel widths, rectangles smaller than the channel and palette channels all draw nothing.
 */
#include <gtest/gtest.h>

#include "graphics/ChannelFixtures.h"
#include "graphics/Channels.h"

using namespace graphics;
using namespace fixtures;

namespace {

// A 5 x 5 level channel whose every pixel has its own value: 10 * row + column (all below 127, so
// each darkens a surface of 128 to its own value).
std::unique_ptr<TChannel> NumberedChannel(int32_t w, int32_t h) {
    auto c = MakeChannel(true, w, h, 0);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) SetLevel(*c, x, y, static_cast<uint8_t>(10 * y + x));
    return c;
}

} // namespace

TEST(DrawFrame, AtTheChannelsSizeEachPixelTakesItsOwnValue) {
    auto surface = MakeSurface(5, 5, 128);
    auto channel = NumberedChannel(5, 5);
    surface->DrawFrame({0, 0, 5, 5}, *channel);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(PixelOf(*surface, x, y).G, 10 * y + x) << x << "," << y;
}

// Widening 5 to 9 repeats column 2 for the 9 - 4 = 5 middle pixels; heightening 5 to 7 repeats row
// 2 three times.
TEST(DrawFrame, RepeatsTheCentreRowAndColumn) {
    auto surface = MakeSurface(9, 7, 128);
    auto channel = NumberedChannel(5, 5);
    surface->DrawFrame({0, 0, 9, 7}, *channel);
    const int sourceColumn[9] = {0, 1, 2, 2, 2, 2, 2, 3, 4};
    const int sourceRow[7] = {0, 1, 2, 2, 2, 3, 4};
    for (int32_t y = 0; y < 7; ++y)
        for (int32_t x = 0; x < 9; ++x)
            EXPECT_EQ(PixelOf(*surface, x, y).B, 10 * sourceRow[y] + sourceColumn[x]) << x << "," << y;
}

// Only the repeated centre pixel is 127, so the middle row's inner five pixels stay 90, while the
// zero border pixels shade their places black.
TEST(DrawFrame, CentreValue127LeavesTheMiddleAlone) {
    auto surface = MakeSurface(7, 3, 90);
    auto channel = MakeChannel(true, 3, 3, 0);
    SetLevel(*channel, 1, 1, 127);
    surface->DrawFrame({0, 0, 7, 3}, *channel);
    for (int32_t x = 1; x < 6; ++x) EXPECT_EQ(PixelOf(*surface, x, 1), (TBytes{90, 90, 90})) << x;
    EXPECT_EQ(PixelOf(*surface, 0, 1), (TBytes{0, 0, 0}));
    EXPECT_EQ(PixelOf(*surface, 3, 0), (TBytes{0, 0, 0}));
}

// A frame needs a single centre, so an even side or a width of 1 is refused. So is a rectangle
// smaller than the channel on either side. DrawAligned in aFrame mode refuses the same cases.
TEST(DrawFrame, UnusableChannelsOrRectanglesDrawNothing) {
    struct Case {
        const char* name;
        int32_t w, h;
        TRect rect;
    };
    const Case cases[] = {
        {"even width", 4, 5, {0, 0, 10, 10}},   {"even height", 5, 4, {0, 0, 10, 10}},
        {"width 1", 1, 5, {0, 0, 10, 10}},      {"no pixels", 0, 0, {0, 0, 10, 10}},
        {"narrower rect", 5, 5, {0, 0, 4, 10}}, {"lower rect", 5, 5, {0, 0, 10, 4}},
    };
    for (const Case& c : cases) {
        auto surface = MakeSurface(10, 10, 200);
        auto channel = MakeChannel(true, c.w, c.h, 0);
        surface->DrawFrame(c.rect, *channel);
        EXPECT_EQ(CountChanged(*surface, 200), 0) << c.name;
        surface->DrawAligned(surface->GetBounds(), c.rect, aFrame, *channel, toolkit::clNone);
        EXPECT_EQ(CountChanged(*surface, 200), 0) << c.name;
    }
}

TEST(DrawFrame, ChannelLargerThanTheSurfaceStaysInside) {
    // The frame modes place the channel by its own size, so a tall channel's frame reaches below a
    // low surface: only the part on the surface is painted.
    auto surface = MakeSurface(6, 4, 200);
    auto tall = MakeChannel(true, 3, 7, 0);
    surface->DrawAligned(surface->GetBounds(), surface->GetBounds(), aFrameTop, *tall, toolkit::clNone);
    // The 3 x 7 channel is stretched across the 6 columns but keeps its 7 rows. All 6 * 4 = 24
    // surface pixels are shaded black, and the rest falls off the surface.
    EXPECT_EQ(CountChanged(*surface, 200), 24);
    // A channel larger than the frame rectangle on both sides draws nothing in any frame mode.
    for (TChannelAlign align : {aFrame, aFrameLeft, aFrameTop, aFrameRight, aFrameBottom}) {
        auto small = MakeSurface(6, 4, 200);
        auto big = MakeChannel(true, 9, 7, 0);
        small->DrawAligned(small->GetBounds(), small->GetBounds(), align, *big, toolkit::clNone);
        EXPECT_EQ(CountChanged(*small, 200), 0) << int(align);
    }
    auto other = MakeSurface(6, 4, 200);
    auto channel = MakeChannel(true, 9, 7, 0);
    // This 22 x 22 rectangle is larger than the channel, so the frame draws and is clipped to the
    // surface's 24 pixels.
    other->DrawFrame({-2, -2, 20, 20}, *channel);
    EXPECT_EQ(CountChanged(*other, 200), 24);
}

TEST(DrawAligned, ShadesForNoColourAndColoursOtherwise) {
    auto channel = MakeChannel(true, 2, 2, 64);
    auto shaded = MakeSurface(6, 6, 200);
    shaded->DrawAligned(shaded->GetBounds(), shaded->GetBounds(), aCenter, *channel, toolkit::clNone);
    // Shading with 64 takes 200 to 100, and colouring white through 64 takes 0 to 63. The 2 x 2
    // channel, centred in 6 x 6, covers (2, 2) to (3, 3).
    EXPECT_EQ(PixelOf(*shaded, 2, 2), (TBytes{100, 100, 100}));
    EXPECT_EQ(CountChanged(*shaded, 200), 4);
    auto coloured = MakeSurface(6, 6, 0);
    coloured->DrawAligned(coloured->GetBounds(), coloured->GetBounds(), aCenter, *channel, toolkit::clWhite);
    EXPECT_EQ(PixelOf(*coloured, 3, 3), (TBytes{63, 63, 63}));
    EXPECT_EQ(CountChanged(*coloured, 0), 4);
    // Frames always shade, whatever the colour.
    auto frame = MakeChannel(true, 3, 3, 0);
    auto framed = MakeSurface(6, 6, 200);
    framed->DrawAligned(framed->GetBounds(), framed->GetBounds(), aFrame, *frame, toolkit::clWhite);
    // A count of 0 against value 0 means every pixel became black: the zero frame shaded rather
    // than painting white.
    EXPECT_EQ(CountChanged(*framed, 0), 0);
}

TEST(DrawAligned, NothingForPaletteChannelsOutsideClipsOrEmptyTiles) {
    auto surface = MakeSurface(8, 8, 200);
    auto picture = MakeChannel(false, 2, 2, 0);
    // Each call draws nothing: a palette channel, a right-down box at (6, 6) outside the (0, 0, 2,
    // 2) clip, zero-sized tiles that must not loop, an empty channel, and aScale on a level
    // channel.
    surface->DrawAligned(surface->GetBounds(), surface->GetBounds(), aCenter, *picture, toolkit::clNone);
    auto level = MakeChannel(true, 2, 2, 0);
    surface->DrawAligned({0, 0, 2, 2}, surface->GetBounds(), aRightDown, *level, toolkit::clNone);
    auto empty = MakeChannel(true, 0, 3, 0);
    surface->DrawAligned(surface->GetBounds(), surface->GetBounds(), aTile, *empty, toolkit::clNone);
    auto flat = MakeChannel(true, 3, 0, 0);
    surface->DrawAligned(surface->GetBounds(), surface->GetBounds(), aTile, *flat, toolkit::clNone);
    surface->DrawAligned(surface->GetBounds(), surface->GetBounds(), aCenter, *empty, toolkit::clRed);
    surface->DrawAligned(surface->GetBounds(), surface->GetBounds(), aScale, *level, toolkit::clNone);
    EXPECT_EQ(CountChanged(*surface, 200), 0);
}

// A level of 200 over 200 lightens to Shade(200, 200), while each tile's zero top-left pixel marks
// its origin black. The 25 x 25 rectangle starting at (2, 3) holds tiles at offsets 0, 10 and 20,
// and the last column and row are cut to 5 pixels.
TEST(DrawAligned, TilesCutAtTheRectangle) {
    auto surface = MakeSurface(30, 30, 200);
    auto channel = MakeChannel(true, 10, 10, 200); // lightens
    SetLevel(*channel, 0, 0, 0);                   // marks each tile's top-left pixel black
    surface->DrawAligned(surface->GetBounds(), {2, 3, 27, 28}, aTile, *channel, toolkit::clNone);
    int marks = 0;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 30; ++x) {
            const TBytes p = PixelOf(*surface, x, y);
            const bool inside = x >= 2 && x < 27 && y >= 3 && y < 28;
            if (p == TBytes{0, 0, 0}) {
                ++marks;
                EXPECT_EQ((x - 2) % 10, 0);
                EXPECT_EQ((y - 3) % 10, 0);
            } else {
                EXPECT_EQ(p.R, inside ? Shade(200, 200) : 200) << x << "," << y;
            }
        }
    EXPECT_EQ(marks, 9); // 3 x 3 tiles, the last column and row cut to 5 pixels
}
