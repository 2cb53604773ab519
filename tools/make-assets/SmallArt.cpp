/*
 * Builds two small pictures. The first is the browse-button folder glyph, mapped character by
 * character from string art into a palette picture. The second is the application icon: it is
 * rendered with 8 × 8 supersampling on a 32-unit grid, and its opaque pixels are then reduced by
 * median cut into 15 colours behind a reserved black entry 0.
 */
#include "SmallArt.h"

#include "Geometry.h"
#include "Raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace small {
namespace {

constexpr int GlyphSize = 13, GlyphHeight = 12;

// Pixel art of the closed folder: k outline, Y light face, y face, o shadow, . see-through.
constexpr std::array<std::string_view, GlyphHeight> Folder{
    ".............", ".kkkk........", "kYYYYk.......", "kYyyyYkkkkkk.", "kYYYYYYYYYYko", "kYyyyyyyyyyko",
    "kYyyyyyyyyyko", "kYyyyyyyyyyko", "kYyyyyyyyyyko", "kYyyyyyyyyyko", "kkkkkkkkkkkko", ".oooooooooooo",
};

// The enum values are indices into Inks, so the two lists must stay in the same order.
enum Ink : uint8_t { Clear, Outline, Light, Face, Shadow, White, Grey };

constexpr std::array<std::array<uint8_t, 3>, 7> Inks{{
    {255, 0, 255},   // see-through
    {0, 0, 0},       // outline
    {255, 248, 170}, // light face
    {232, 188, 56},  // face
    {128, 128, 128}, // shadow
    {255, 255, 255}, // disabled highlight
    {128, 128, 128}, // disabled shape
}};

// Only the five characters used in Folder map to an ink. Anything else stops the build with a
// logic_error.
uint8_t InkOf(char c) {
    switch (c) {
    case '.':
        return Clear;
    case 'k':
        return Outline;
    case 'Y':
        return Light;
    case 'y':
        return Face;
    case 'o':
        return Shadow;
    default:
        throw std::logic_error("unknown ink in folder art");
    }
}

} // namespace

PalettePicture BrowseGlyph() {
    PalettePicture glyph{2 * GlyphSize, GlyphHeight, {Inks.begin(), Inks.end()}, {}};
    // Every pixel starts as index 0, the magenta see-through colour, so anything not drawn stays
    // transparent.
    glyph.indices.assign(static_cast<size_t>(glyph.width) * glyph.height, Clear);
    auto at = [&](int x, int y) -> uint8_t& {
        return glyph.indices[static_cast<size_t>(y) * glyph.width + x];
    };
    for (int y = 0; y < GlyphHeight; ++y)
        for (int x = 0; x < GlyphSize; ++x) at(x, y) = InkOf(Folder[y][x]);
    // Disabled: the outline embossed, a white copy one pixel down and right under a grey one.
    for (int y = 0; y < GlyphHeight; ++y)
        for (int x = 0; x < GlyphSize; ++x)
            if (Folder[y][x] == 'k' && x + 1 < GlyphSize && y + 1 < GlyphHeight)
                at(GlyphSize + x + 1, y + 1) = White;
    // Grey goes down after white, so where the two overlap grey wins. White is left only along the
    // lower-right side of each stroke.
    for (int y = 0; y < GlyphHeight; ++y)
        for (int x = 0; x < GlyphSize; ++x)
            if (Folder[y][x] == 'k') at(GlyphSize + x, y) = Grey;
    return glyph;
}

IconImage ApplicationIcon(int size) {
    constexpr int Samples = 8;
    // For size 16 each pixel covers 2 grid units, for size 32 one unit.
    const double scale = size / 32.0;
    Raster colour(size, size);
    Plane coverage(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgb sum{};
            double covered = 0;
            for (int sy = 0; sy < Samples; ++sy)
                for (int sx = 0; sx < Samples; ++sx) {
                    // Drawn on a 32-unit grid, whatever the pixel size.
                    const Vec2 p{(x + (sx + 0.5) / Samples) / scale, (y + (sy + 0.5) / Samples) / scale};
                    const double body = RoundRectDistance(p, 2, 6, 30, 29, 5);
                    const double antenna =
                        std::min(RoundRectDistance(p, 8, 1, 10.5, 7, 0.5), CircleDistance(p, {9.25, 2}, 1.8));
                    const double screen = RoundRectDistance(p, 9, 10, 27, 25, 3.5);
                    Rgb c{};
                    bool inside = true;
                    // The antenna is drawn only outside the body, and its tip above y = 3.8 is
                    // red.
                    if (antenna < 0 && body >= 0)
                        c = p.y < 3.8 ? Rgb{1.0, 0.25, 0.12} : Rgb{0.6, 0.62, 0.68};
                    else if (body < 0) {
                        c = Mix(Rgb{0.62, 0.66, 0.74}, Rgb{0.28, 0.30, 0.36}, (p.y - 6) / 23);
                        // Gives a dark border about 1.3 units deep inside the body's edge.
                        if (body > -1.3) c = Rgb{0.12, 0.13, 0.16};
                        if (screen < 0) {
                            c = Mix(Rgb{0.05, 0.35, 0.45}, Rgb{0.02, 0.12, 0.18}, (p.y - 10) / 15);
                            // A bright trace across the screen.
                            const double trace = 17.5 + 3.5 * std::sin((p.x - 9) * 0.55);
                            if (std::abs(p.y - trace) < 1.0) c = Rgb{0.55, 1.0, 1.0};
                        } else if (screen < 1.2) {
                            c = Rgb{0.08, 0.09, 0.12};
                        }
                        if (p.x > 3.5 && p.x < 7 &&
                            (std::abs(p.y - 12) < 1.2 || std::abs(p.y - 17) < 1.2 ||
                             std::abs(p.y - 22) < 1.2))
                            c = Rgb{0.15, 0.16, 0.2}; // keys on the left
                    } else {
                        inside = false;
                    }
                    if (inside) {
                        sum = sum + c;
                        covered += 1;
                    }
                }
            // Colour is the mean of the inside samples only, so edge pixels keep their true colour
            // instead of fading to black. Transparency is carried by coverage.
            coverage.At(x, y) = covered / (Samples * Samples);
            colour.At(x, y) = covered > 0 ? sum * (1 / covered) : Rgb{};
        }

    // Reduce the opaque pixels to 15 colours; entry 0 stays black for the transparent ones.
    const Image8 full = colour.ToImage8();
    // A single row holding, in scan order, only the pixels at least half covered. Its width counts
    // them.
    Image8 opaque{0, 1, {}};
    for (int i = 0; i < size * size; ++i)
        if (coverage.At(i % size, i / size) >= 0.5) {
            opaque.rgb.insert(opaque.rgb.end(), &full.rgb[static_cast<size_t>(i) * 3],
                              &full.rgb[static_cast<size_t>(i) * 3 + 3]);
            ++opaque.width;
        }
    const PalettePicture reduced = QuantizeMedianCut(opaque, 15);
    IconImage icon{{size, size, {{0, 0, 0}}, {}}, {}};
    icon.picture.palette.insert(icon.picture.palette.end(), reduced.palette.begin(), reduced.palette.end());
    int next = 0;
    for (int i = 0; i < size * size; ++i) {
        const bool clear = coverage.At(i % size, i / size) < 0.5;
        icon.clear.push_back(clear ? 1 : 0);
        // reduced.indices follow the same scan order as opaque, so next walks them in step. The +1
        // skips the reserved black entry.
        icon.picture.indices.push_back(clear ? 0 : static_cast<uint8_t>(reduced.indices[next++] + 1));
    }
    return icon;
}

} // namespace small
