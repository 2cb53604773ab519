// The three key glyphs: exact channel streams of their buttons' sizes, drawn to fit the skin.

#include "assets/AssetReader.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Each case pins one key glyph: the resource path, the glyph's top-left position in the skin, its
// size in pixels and the exact file length. The length follows from the layout checked below, 1064
// header and palette bytes plus padded rows. For the install key: width 79 pads to 80, 80 × 27 =
// 2160, and 1064 + 2160 = 3224. The positions and sizes match the button rectangles in
// RegionDataTest, for example 48 + 79 = 127.
struct GlyphCase {
    const char* file;
    int left, top, width, height;
    size_t streamBytes;
};

constexpr GlyphCase Glyphs[] = {
    {"skin/InstallButton.Glyph.Data.bin", 48, 284, 79, 27, 3224},
    {"skin/ExitButton.Glyph.Data.bin", 94, 321, 43, 27, 2252},
    {"skin/ReadNFOButton.Glyph.Data.bin", 24, 247, 90, 27, 3548},
};

// Lets googletest name a failing case by its file instead of dumping the struct's raw bytes.
void PrintTo(const GlyphCase& glyph, std::ostream* out) {
    *out << glyph.file;
}

class KeyGlyph : public testing::TestWithParam<GlyphCase> {};

TEST_P(KeyGlyph, IsAPaletteChannelStreamOfTheButtonsSize) {
    const GlyphCase& glyph = GetParam();
    const std::vector<uint8_t> data = assets::ReadResource(glyph.file);
    // The exact size is asserted first, so every fixed offset read below lies inside the data.
    ASSERT_EQ(data.size(), glyph.streamBytes);
    const assets::LittleEndian in(data);
    // The stream opens with a 40-byte header, whose width and height must be the button's.
    EXPECT_EQ(in.U32(0), 40u);
    EXPECT_EQ(in.I32(4), glyph.width);
    EXPECT_EQ(in.I32(8), glyph.height);
    EXPECT_EQ(in.U16(12), 0u) << "planes are written as 0";
    EXPECT_EQ(in.U16(14), 8u);
    // These header words must all be zero, while the word at 32 must say that 256 palette colours
    // are used.
    for (size_t offset : {16, 20, 24, 28, 36}) EXPECT_EQ(in.U32(offset), 0u) << "header offset " << offset;
    EXPECT_EQ(in.U32(32), 256u);
    // The palette starts at 40 with four bytes per entry, so its 256 entries end at 40 + 1024 =
    // 1064, where the pixel rows begin; each entry's fourth byte must be zero.
    for (size_t entry = 0; entry < 256; ++entry)
        EXPECT_EQ(in.U8(40 + entry * 4 + 3), 0) << "palette entry " << entry;
    // Rows are padded to a multiple of four bytes: width 79 gives (82) & ~3 = 80, so one zero byte
    // ends each row; width 43 gives 44, and width 90 gives 92.
    const size_t stride = (glyph.width + 3) & ~3;
    for (int row = 0; row < glyph.height; ++row)
        for (size_t pad = glyph.width; pad < stride; ++pad)
            EXPECT_EQ(in.U8(1064 + row * stride + pad), 0) << "row " << row;
}

// At full level a glyph replaces its rectangle of the skin: its border must continue the skin
// seamlessly, while the key inside lights up.
TEST_P(KeyGlyph, MatchesTheSkinAtItsBorderAndLightsTheKey) {
    const GlyphCase& glyph = GetParam();
    const assets::PaletteChannel channel = assets::ParseChannelData(assets::ReadResource(glyph.file));
    const assets::DecodedJpeg skin = assets::DecodeJpeg(assets::ReadResource("skin/skin.jpg"));
    long borderDifference = 0, borderPixels = 0, keyDifference = 0, keyPixels = 0;
    int worstBorder = 0;
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x) {
            // The parsed indices are read as rows exactly width pixels long, with no padding, and
            // each one looks up an RGB triple in the palette.
            const auto& colour = channel.palette[channel.indices[static_cast<size_t>(y) * glyph.width + x]];
            // The skin pixel under the glyph pixel, offset by the glyph's left and top, three
            // bytes per pixel in the decoded JPEG.
            const uint8_t* under =
                &skin.rgb[(static_cast<size_t>(glyph.top + y) * skin.width + glyph.left + x) * 3];
            int difference = 0;
            for (int c = 0; c < 3; ++c) difference += std::abs(colour[c] - under[c]);
            // Only the outermost ring counts as border, and only pixels more than five from every
            // edge count as key. The pixels in between are left out, so the key's edge can blend
            // either way.
            const bool border = x == 0 || y == 0 || x == glyph.width - 1 || y == glyph.height - 1;
            if (border) {
                borderDifference += difference;
                ++borderPixels;
                worstBorder = std::max(worstBorder, difference);
            } else if (x > 5 && y > 5 && x < glyph.width - 6 && y < glyph.height - 6) {
                keyDifference += difference;
                ++keyPixels;
            }
        }
    // The averages are integer sums of three channel differences per pixel, so 8 allows a little
    // JPEG noise along the border, while a key average of at least 40 demands a clearly visible
    // change.
    EXPECT_LE(borderDifference / borderPixels, 8) << "border strays from the skin on average";
    EXPECT_LE(worstBorder, 45) << "border pixel far from the skin";
    EXPECT_GE(keyDifference / keyPixels, 40) << "the lit key hardly differs from the dark one";
}

INSTANTIATE_TEST_SUITE_P(ThreeKeys, KeyGlyph, testing::ValuesIn(Glyphs),
                         [](const auto& info) { return assets::TestName(info.param.file); });

} // namespace
