// The browse-button glyph (an 8-bit BMP of two 13 × 12 images) and the application icon (an
// icon file with a 32 × 32 and a 16 × 16 image of 16 colours).

#include "assets/AssetReader.h"

#include <gtest/gtest.h>

namespace {

// BMP header: the size at 2 must equal the file length, and pixels start at 14 + 40 + 1024 = 1078,
// after the file header, the 40-byte info header and 256 four-byte colours. A positive height of
// 12 means the rows are stored bottom-up, and compression 0 means raw pixels.
TEST(BrowseGlyphAsset, IsA26By12BitmapOf256Colours) {
    const std::vector<uint8_t> bmp = assets::ReadResource("skin/ChooseDir.Glyph.bmp");
    const assets::LittleEndian in(bmp);
    ASSERT_EQ(in.U8(0), 'B');
    ASSERT_EQ(in.U8(1), 'M');
    EXPECT_EQ(in.U32(2), bmp.size());
    EXPECT_EQ(in.U32(10), 14u + 40 + 1024);
    EXPECT_EQ(in.U32(14), 40u);
    EXPECT_EQ(in.I32(18), 26);
    EXPECT_EQ(in.I32(22), 12);
    EXPECT_EQ(in.U16(28), 8u);
    EXPECT_EQ(in.U32(30), 0u);
    EXPECT_EQ(in.U32(46), 256u);
    // Rows of 26 one-byte pixels pad to 28, so the file is 1078 + 28 × 12 = 1414 bytes.
    constexpr size_t Stride = 28, Pixels = 1078;
    ASSERT_EQ(bmp.size(), Pixels + Stride * 12);

    // The bottom-left pixel's colour is the see-through one; each half shows a picture.
    const uint8_t clear = in.U8(Pixels);
    // Palette entries start at 54, four bytes each; masking drops the fourth byte, leaving the
    // colour.
    const uint32_t clearColour = in.U32(54 + 4 * clear) & 0xFFFFFF;
    EXPECT_EQ(clearColour, 0xFF00FFu) << "magenta";
    int drawn[2] = {0, 0};
    int differing = 0;
    for (size_t row = 0; row < 12; ++row)
        for (size_t x = 0; x < 13; ++x) {
            // Columns 0 to 12 hold the normal image and columns 13 to 25 the disabled one, both in
            // the same row.
            const uint8_t normal = in.U8(Pixels + row * Stride + x),
                          disabled = in.U8(Pixels + row * Stride + 13 + x);
            drawn[0] += normal != clear;
            drawn[1] += disabled != clear;
            differing += normal != disabled;
        }
    EXPECT_GT(drawn[0], 60);
    EXPECT_GT(drawn[1], 30);
    EXPECT_GT(differing, 30);
}

// Icon header: reserved 0, type 1 and two directory entries of 16 bytes each from offset 6, giving
// each image's size, colour count, bits per pixel, byte length and offset.
TEST(ApplicationIconAsset, HoldsA32And16PixelImageOf16Colours) {
    const std::vector<uint8_t> ico = assets::ReadResource("skin/MAINICON.ico");
    const assets::LittleEndian in(ico);
    EXPECT_EQ(in.U16(0), 0u);
    EXPECT_EQ(in.U16(2), 1u);
    ASSERT_EQ(in.U16(4), 2u);
    const int sizes[] = {32, 16};
    for (size_t i = 0; i < 2; ++i) {
        const size_t entry = 6 + 16 * i;
        const int size = sizes[i];
        EXPECT_EQ(in.U8(entry), size);
        EXPECT_EQ(in.U8(entry + 1), size);
        EXPECT_EQ(in.U8(entry + 2), 16);
        EXPECT_EQ(in.U16(entry + 6), 4u);
        const uint32_t bytes = in.U32(entry + 8), offset = in.U32(entry + 12);
        ASSERT_LE(uint64_t{offset} + bytes, ico.size());
        // Rows are padded to 32 bits. At 4 bits, size 32 gives 16 bytes and size 16 gives 8; the
        // 1-bit mask rows take 4 bytes for either size. So the 32-pixel image is 40 + 64 + (16 +
        // 4) × 32 = 744 bytes, where 64 is 16 colours × 4 bytes.
        const size_t colourStride = (size * 4 + 31) / 32 * 4, maskStride = (size + 31) / 32 * 4;
        EXPECT_EQ(bytes, 40 + 64 + (colourStride + maskStride) * size);
        EXPECT_EQ(in.U32(offset), 40u);
        EXPECT_EQ(in.I32(offset + 4), size);
        // Icon images store twice the height, because the colour rows are followed by the mask
        // rows.
        EXPECT_EQ(in.I32(offset + 8), 2 * size) << "colour rows and mask rows";
        EXPECT_EQ(in.U16(offset + 14), 4u);
        EXPECT_EQ(in.U32(offset + 40) & 0xFFFFFF, 0u) << "entry 0 is black under transparent pixels";
        // The mask has both see-through and solid pixels.
        const size_t mask = offset + 40 + 64 + colourStride * size;
        int clear = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) clear += (in.U8(mask + y * maskStride + x / 8) >> (7 - x % 8)) & 1;
        EXPECT_GT(clear, 0);
        // Some pixels must be see-through, but fewer than half, so the image is mostly solid.
        EXPECT_LT(clear, size * size / 2);
    }
}

} // namespace
