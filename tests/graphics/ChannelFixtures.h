/*
 * Helpers for building, filling and reading TChannel and TRGBChannel in tests, using top-down
 * coordinates. The channels' PixelAddress takes an exclusive, one-past row, so every helper adds 1
 * to y. Surfaces are read as three bytes per pixel in blue, green, red order, and CountChanged
 * compares them against a uniform fill.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "graphics/Channels.h"

// Small channels and surfaces for pixel checks; coordinates top-down.
namespace fixtures {

// PixelAddress(x, 1) is the top row (see the bottom-up storage test), so top-down row y is
// addressed as y + 1.
inline void SetLevel(graphics::TChannel& c, int32_t x, int32_t y, uint8_t value) { *c.PixelAddress(x, y + 1) = value; }

// Only the first Width() bytes of each row are written; the padding up to the stride is left as it
// was.
inline void FillChannel(graphics::TChannel& c, uint8_t value) {
    for (int32_t y = 0; y < c.Height(); ++y)
        for (int32_t x = 0; x < c.Width(); ++x) SetLevel(c, x, y, value);
}

// An active channel of the given mode and size, every byte `value`.
inline std::unique_ptr<graphics::TChannel> MakeChannel(bool grayscale, int32_t w, int32_t h, uint8_t value) {
    // Size is set first and the fill comes after activation, because FillChannel writes through
    // PixelAddress into the pixel storage.
    auto c = std::make_unique<graphics::TChannel>(grayscale);
    c->SetSize({w, h});
    c->SetActive(true);
    FillChannel(*c, value);
    return c;
}

inline void SetPaletteEntry(graphics::TChannel& c, int index, uint8_t blue, uint8_t green, uint8_t red) {
    // Palette entries are four bytes wide; the fourth byte is left untouched.
    uint8_t* p = c.Palette() + 4 * index;
    p[0] = blue;
    p[1] = green;
    p[2] = red;
}

// The field order matches the surface's byte order in memory, and the defaulted equality lets
// EXPECT_EQ compare whole pixels.
struct TBytes {
    uint8_t B, G, R;
    friend bool operator==(const TBytes&, const TBytes&) = default;
};

inline TBytes PixelOf(const graphics::TRGBChannel& s, int32_t x, int32_t y) {
    const uint8_t* p = s.PixelAddress(x, y + 1);
    return {p[0], p[1], p[2]};
}

inline void FillSurface(graphics::TRGBChannel& s, uint8_t value) {
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < 3 * s.Width(); ++x) s.PixelAddress(0, y + 1)[x] = value;
}

inline std::unique_ptr<graphics::TRGBChannel> MakeSurface(int32_t w, int32_t h, uint8_t value) {
    auto s = std::make_unique<graphics::TRGBChannel>();
    s->SetSize({w, h});
    s->SetActive(true);
    FillSurface(*s, value);
    return s;
}

// How many surface pixels differ from `value` in any byte.
inline int CountChanged(const graphics::TRGBChannel& s, uint8_t value) {
    // Counts whole pixels, so a pixel with three changed bytes counts once.
    int count = 0;
    for (int32_t y = 0; y < s.Height(); ++y)
        for (int32_t x = 0; x < s.Width(); ++x) count += !(PixelOf(s, x, y) == TBytes{value, value, value});
    return count;
}

} // namespace fixtures
