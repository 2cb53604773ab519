/*
 * Checks the surface's blend kernels: DrawIndexed, DrawColor, DrawIndexedMasked and DrawShade.
 * Each is drawn over a whole surface, through a clip rectangle, from an offset origin, and with
 * operands of the wrong mode or size. Values are exercised at their extremes. Level 255 does not
 * reach 255 for indexed blends, a mask byte of 255 in DrawColor gives the colour exactly, shade
 * values 127 and 128 leave the surface alone, and 64 halves it.
 */
#include <gtest/gtest.h>

#include "graphics/ChannelFixtures.h"
#include "graphics/Channels.h"

using namespace graphics;
using namespace fixtures;

// Sample rows: a shade of 64 takes 200 to 100, 0 blacks out, and 255 lightens to 253 or 254. A
// masked copy at level 254 yields 252 rather than 254.
TEST(Draw, BlendValues) {
    struct Case {
        const char* name;
        uint8_t surface;
        uint8_t channelValue; // level, mask or palette index
        uint8_t level;
        int op; // 0 indexed, 1 colour (red), 2 indexed masked, 3 shade
        uint8_t mask;
        TBytes expected;
    };
    // Palette entry 1 is white, entry 0 black.
    const Case cases[] = {
        {"indexed white over black", 0, 1, 255, 0, 0, {254, 254, 254}},
        {"indexed black over white", 255, 0, 255, 0, 0, {0, 0, 0}},
        {"indexed white over black at 64", 0, 1, 64, 0, 0, {63, 63, 63}},
        {"indexed black over white at 64", 255, 0, 64, 0, 0, {191, 191, 191}},
        {"indexed at level 0", 90, 1, 0, 0, 0, {90, 90, 90}},
        {"colour through mask 255", 40, 255, 3, 1, 0, {0, 0, 255}},
        {"colour through mask 128", 0, 128, 255, 1, 0, {0, 0, 127}},
        {"colour through mask 0", 40, 0, 255, 1, 0, {40, 40, 40}},
        {"masked copy", 0, 1, 255, 2, 255, {255, 255, 255}},
        {"masked at 254", 0, 1, 254, 2, 255, {252, 252, 252}},
        {"masked by 0", 77, 1, 255, 2, 0, {77, 77, 77}},
        {"shade 0", 200, 0, 0, 3, 0, {0, 0, 0}},
        {"shade 127", 200, 127, 0, 3, 0, {200, 200, 200}},
        {"shade 128", 200, 128, 0, 3, 0, {200, 200, 200}},
        {"shade 255 from 0", 0, 255, 0, 3, 0, {253, 253, 253}},
        {"shade 255 from 200", 200, 255, 0, 3, 0, {254, 254, 254}},
        {"shade 64", 200, 64, 0, 3, 0, {100, 100, 100}},
    };
    for (const Case& c : cases) {
        auto surface = MakeSurface(3, 2, c.surface);
        // Colour and shade take a level channel, while the indexed blends take a palette channel;
        // the mask is always a level channel.
        const bool grayscale = c.op == 1 || c.op == 3;
        auto channel = MakeChannel(grayscale, 3, 2, c.channelValue);
        SetPaletteEntry(*channel, 1, 255, 255, 255);
        auto mask = MakeChannel(true, 3, 2, c.mask);
        const TRect all = surface->GetBounds();
        switch (c.op) {
        case 0: surface->DrawIndexed(all, {0, 0}, c.level, *channel); break;
        case 1: surface->DrawColor(all, {0, 0}, c.level, *channel, toolkit::clRed); break;
        case 2: surface->DrawIndexedMasked(all, {0, 0}, c.level, *mask, *channel); break;
        default: surface->DrawShade(all, {0, 0}, *channel); break;
        }
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(PixelOf(*surface, x, y), c.expected) << c.name;
    }
}

// RGB(10, 20, 30) lands as bytes 30, 20, 10, and a palette entry stored as 1, 2, 3 is copied in
// that order.
TEST(Draw, ColourBytesGoToTheirPixelBytes) {
    auto surface = MakeSurface(1, 1, 0);
    auto mask = MakeChannel(true, 1, 1, 255);
    surface->DrawColor(surface->GetBounds(), {0, 0}, 255, *mask, toolkit::RGB(10, 20, 30));
    EXPECT_EQ(PixelOf(*surface, 0, 0), (TBytes{30, 20, 10}));
    auto picture = MakeChannel(false, 1, 1, 9);
    SetPaletteEntry(*picture, 9, 1, 2, 3);
    surface->DrawIndexedMasked(surface->GetBounds(), {0, 0}, 255, *mask, *picture);
    EXPECT_EQ(PixelOf(*surface, 0, 0), (TBytes{1, 2, 3}));
    // System colours are resolved before blending.
    surface->DrawColor(surface->GetBounds(), {0, 0}, 255, *mask, toolkit::clBtnFace);
    EXPECT_EQ(PixelOf(*surface, 0, 0), (TBytes{200, 208, 212}));
}

// With origin (-2, -3), surface pixel (0, 0) reads channel pixel (2, 3). It is the only lit pixel,
// so exactly one surface pixel changes.
TEST(Draw, NegativeOriginClipsAndLandsTheRightPixel) {
    auto surface = MakeSurface(4, 4, 0);
    auto channel = MakeChannel(true, 5, 5, 0);
    SetLevel(*channel, 2, 3, 255); // channel pixel (-Origin) lands on (0, 0)
    surface->DrawColor(surface->GetBounds(), {-2, -3}, 255, *channel, toolkit::clWhite);
    EXPECT_EQ(PixelOf(*surface, 0, 0), (TBytes{255, 255, 255}));
    EXPECT_EQ(CountChanged(*surface, 0), 1);
}

// A 4 x 4 zero channel shades its footprint black, and the count is that footprint after clipping.
// Origin (8, 8) leaves 2 x 2 on a 10 x 10 surface, and a zero-width clip gives 0. An origin near
// INT32_MAX must still miss the surface rather than wrap into it.
TEST(Draw, ClipRectAndSurfaceLimitTheChangedPixels) {
    struct Case {
        TRect clip;
        TPoint origin;
        int changed;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {0, 0}, 16},   {{1, 1, 3, 3}, {0, 0}, 4},    {{0, 0, 10, 10}, {8, 8}, 4},
        {{0, 0, 10, 10}, {-3, -3}, 1},  {{0, 0, 10, 10}, {10, 0}, 0}, {{5, 5, 5, 9}, {0, 0}, 0},
        {{-100, -100, 100, 100}, {-4, 6}, 0}, {{0, 0, 10, 10}, {INT32_MAX - 1, 0}, 0},
    };
    for (const Case& c : cases) {
        auto surface = MakeSurface(10, 10, 200);
        auto channel = MakeChannel(true, 4, 4, 0);
        surface->DrawShade(c.clip, c.origin, *channel);
        EXPECT_EQ(CountChanged(*surface, 200), c.changed) << c.origin.X << "," << c.origin.Y;
    }
}

// Each call breaks one rule: a palette channel where a level channel is needed, the reverse, a
// 3-wide mask under a 4-wide picture, or an inactive mask or channel.
TEST(Draw, WrongModesAndInactiveOperandsDrawNothing) {
    auto surface = MakeSurface(4, 4, 100);
    auto picture = MakeChannel(false, 4, 4, 0);
    auto level = MakeChannel(true, 4, 4, 0);
    auto smallMask = MakeChannel(true, 3, 4, 255);
    TChannel inactive(true);
    inactive.SetSize({4, 4});
    const TRect all = surface->GetBounds();
    surface->DrawColor(all, {0, 0}, 255, *picture, toolkit::clRed);
    surface->DrawShade(all, {0, 0}, *picture);
    surface->DrawIndexed(all, {0, 0}, 255, *level);
    surface->DrawIndexedMasked(all, {0, 0}, 255, *level, *level);
    surface->DrawIndexedMasked(all, {0, 0}, 255, *picture, *picture);
    surface->DrawIndexedMasked(all, {0, 0}, 255, *smallMask, *picture);
    surface->DrawIndexedMasked(all, {0, 0}, 255, inactive, *picture);
    surface->DrawShade(all, {0, 0}, inactive);
    EXPECT_EQ(CountChanged(*surface, 100), 0);
    TRGBChannel inactiveSurface;
    inactiveSurface.DrawShade(all, {0, 0}, *level); // must not touch missing storage
    EXPECT_FALSE(inactiveSurface.Active());
}

// Width 37 gives 111 row bytes, padded to 112, so a wrong stride or offset would shift later
// pixels. Byte 255 is exact, and every other value follows Lerp16.
TEST(Draw, EachPixelTakesItsOwnChannelPixel) {
    auto surface = MakeSurface(37, 5, 0);
    auto channel = MakeChannel(true, 37, 5, 0);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 37; ++x) SetLevel(*channel, x, y, static_cast<uint8_t>(x * 5 + y));
    surface->DrawColor(surface->GetBounds(), {0, 0}, 255, *channel, toolkit::clWhite);
    for (int32_t y = 0; y < 5; ++y)
        for (int32_t x = 0; x < 37; ++x) {
            const uint8_t v = static_cast<uint8_t>(x * 5 + y);
            const uint8_t expected = v == 255 ? 255 : Lerp16(255, 0, v, 255);
            ASSERT_EQ(PixelOf(*surface, x, y).R, expected) << x << "," << y;
        }
}
