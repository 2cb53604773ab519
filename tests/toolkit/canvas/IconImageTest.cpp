/*
 * Checks DecodeIcon on icon files built in memory. TBitmapEntry encodes one bitmap entry with its
 * info header, palette, bottom-up colour rows and 1-bit mask; its extra fields can write broken
 * headers or cut the entry short. IconFile puts entries behind a directory, and PngFile encodes
 * RGBA pixels as a PNG through libpng. The tests compare decoded RGBA bytes per depth, the choice
 * among several entries, and the skipping of spoiled entries next to a good one. They also check
 * that damaged directories are refused and that a real icon from the source tree decodes.
 */
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "toolkit/canvas/IconImage.h"

namespace toolkit {
namespace {

using Bytes = std::vector<uint8_t>;

// Little-endian: low byte first.
void PutU16(Bytes& out, uint32_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutU32(Bytes& out, uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// One bitmap entry as an icon stores it. Pixels are given top row first: palette indices up to
// 8 bits, 0xRRGGBB at 24 bits, 0xAARRGGBB at 32 bits; `clear` marks the mask's transparent pixels.
struct TBitmapEntry {
    int32_t Width = 1;
    int32_t Height = 1;
    // Bits per pixel of the colour data; below 16, each pixel is a palette index.
    uint16_t Bits = 1;
    std::vector<uint32_t> Palette{}; // 0xRRGGBB
    std::vector<uint32_t> Pixels{};
    // One flag per pixel, top row first; when empty, every pixel is opaque.
    std::vector<bool> Clear{};
    // Without a mask, only the colour rows are written.
    bool WithMask = true;
    // Header fields as written, for malformed entries; zero stands for the right value.
    uint32_t HeaderBytes = 0;
    // Left at zero, twice Height is written, because the colour rows and mask rows share the
    // height field.
    int32_t StoredHeight = 0;
    uint32_t Compression = 0;
    // Bytes cut off the end of the entry.
    size_t Truncate = 0;

    // Writes the 40-byte info header: size, width, height, one plane, depth and compression. Then
    // come the image size and two resolutions as zero, the palette size as colours used, and zero
    // important colours. The palette, colour rows and mask rows follow.
    Bytes Encode() const {
        Bytes out;
        PutU32(out, HeaderBytes ? HeaderBytes : 40);
        PutU32(out, static_cast<uint32_t>(Width));
        PutU32(out, static_cast<uint32_t>(StoredHeight ? StoredHeight : 2 * Height));
        PutU16(out, 1);
        PutU16(out, Bits);
        PutU32(out, Compression);
        PutU32(out, 0);
        PutU32(out, 0);
        PutU32(out, 0);
        PutU32(out, static_cast<uint32_t>(Palette.size()));
        PutU32(out, 0);
        // Each 0xRRGGBB written little-endian gives the bytes blue, green, red, 0.
        for (uint32_t color : Palette) PutU32(out, color);
        // A negative width is written as given and stores no pixels.
        const int32_t width = std::max(Width, 0);
        // Rows are padded to 4 bytes: 3 pixels at 1 bit need 4 bytes, and at 24 bits their 9 bytes
        // round up to 12.
        const size_t colorRow = (static_cast<size_t>(width) * Bits + 31) / 32 * 4;
        // Rows are written bottom row first, as bitmaps store them, while Pixels stays top row
        // first.
        for (int32_t y = Height - 1; y >= 0; --y) {
            Bytes row(colorRow, 0);
            for (int32_t x = 0; x < width; ++x) {
                // With no Pixels, every index or colour is 0.
                const uint32_t value = Pixels.empty() ? 0 : Pixels[static_cast<size_t>(y * Width + x)];
                if (Bits >= 16) {
                    // Value bytes go low first, so 0xRRGGBB becomes blue, green, red, and at 32
                    // bits the alpha is the fourth byte.
                    for (int i = 0; i < Bits / 8; ++i)
                        row[static_cast<size_t>(x * Bits / 8 + i)] = value >> (8 * i);
                } else {
                    // Sub-byte pixels fill each byte from its high bits. At 4 bits, x = 0 shifts
                    // by 4 into the high nibble and x = 1 by 0 into the low one; at 1 bit, x = 2
                    // shifts by 5.
                    const int bit = x * Bits;
                    row[static_cast<size_t>(bit / 8)] |= static_cast<uint8_t>(value << (8 - Bits - bit % 8));
                }
            }
            out.insert(out.end(), row.begin(), row.end());
        }
        if (WithMask) {
            // One bit per pixel, highest bit first, padded to 4 bytes; a set bit marks a clear
            // pixel.
            const size_t maskRow = (static_cast<size_t>(width) + 31) / 32 * 4;
            for (int32_t y = Height - 1; y >= 0; --y) {
                Bytes row(maskRow, 0);
                for (int32_t x = 0; x < width; ++x)
                    if (!Clear.empty() && Clear[static_cast<size_t>(y * Width + x)])
                        row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
                out.insert(out.end(), row.begin(), row.end());
            }
        }
        // Truncate counts bytes from the end, so mask rows go first when there is a mask.
        out.resize(out.size() - Truncate);
        return out;
    }
};

// An icon file of the given entries, stored one after another behind the directory.
Bytes IconFile(const std::vector<Bytes>& entries) {
    // Six-byte header of reserved 0, type 1 and the entry count; entry data starts after the
    // 16-byte records.
    Bytes out;
    PutU16(out, 0);
    PutU16(out, 1);
    PutU16(out, static_cast<uint32_t>(entries.size()));
    uint32_t offset = static_cast<uint32_t>(6 + 16 * entries.size());
    for (const Bytes& entry : entries) {
        // Every record gives zero width, height, colour count and reserved byte, one plane and 32
        // bits whatever the entry holds; only the size and offset follow the entry.
        out.insert(out.end(), {0, 0, 0, 0});
        PutU16(out, 1);
        PutU16(out, 32);
        PutU32(out, static_cast<uint32_t>(entry.size()));
        PutU32(out, offset);
        offset += static_cast<uint32_t>(entry.size());
    }
    for (const Bytes& entry : entries) out.insert(out.end(), entry.begin(), entry.end());
    return out;
}

// Uses libpng's simplified writer. The first call, with no buffer, only reports the size, and the
// second fills a buffer of that size. rgba is width x height x 4 bytes, top row first.
Bytes PngFile(uint32_t width, uint32_t height, const Bytes& rgba) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = width;
    png.height = height;
    png.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    EXPECT_TRUE(png_image_write_to_memory(&png, nullptr, &size, 0, rgba.data(), 0, nullptr));
    Bytes out(size);
    EXPECT_TRUE(png_image_write_to_memory(&png, out.data(), &size, 0, rgba.data(), 0, nullptr));
    out.resize(size);
    return out;
}

// A 1 x 1 opaque white picture that every malformed case is paired with.
Bytes GoodEntry() {
    // One bit deep with a black and white palette; index 1 picks white, and the empty mask leaves
    // it opaque.
    return TBitmapEntry{.Palette = {0, 0xFFFFFF}, .Pixels = {1}}.Encode();
}

TEST(IconImageTest, DecodesEachDepthWithItsMask) {
    // 3 pixels wide so that rows need padding and small depths share bytes.
    const struct {
        const char* name;
        TBitmapEntry entry;
        Bytes rgba; // top row first
    } cases[] = {
        {"1 bit",
         {.Width = 3,
          .Height = 2,
          .Bits = 1,
          .Palette = {0x000000, 0xFFFFFF},
          .Pixels = {1, 0, 1, 0, 1, 1},
          .Clear = {true, false, false, false, false, true}},
         {255, 255, 255, 0,   0,   0,   0,   255, 255, 255, 255, 255,
          0,   0,   0,   255, 255, 255, 255, 255, 255, 255, 255, 0}},
        {"4 bits",
         {.Width = 3,
          .Height = 2,
          .Bits = 4,
          .Palette = {0, 0x102030, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xA0B0C0},
          .Pixels = {15, 1, 0, 1, 15, 15},
          .Clear = {false, false, true, false, false, false}},
         {0xA0, 0xB0, 0xC0, 255, 0x10, 0x20, 0x30, 255, 0,    0,    0,    0,
          0x10, 0x20, 0x30, 255, 0xA0, 0xB0, 0xC0, 255, 0xA0, 0xB0, 0xC0, 255}},
        {"8 bits, an index past the palette reads black",
         {.Width = 3, .Height = 1, .Bits = 8, .Palette = {0x112233, 0x445566}, .Pixels = {1, 0, 200}},
         {0x44, 0x55, 0x66, 255, 0x11, 0x22, 0x33, 255, 0, 0, 0, 255}},
        {"24 bits",
         {.Width = 3,
          .Height = 2,
          .Bits = 24,
          .Pixels = {0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0x101112},
          .Clear = {false, true, false, false, false, false}},
         {1, 2, 3, 255, 4, 5, 6, 0, 7, 8, 9, 255, 10, 11, 12, 255, 13, 14, 15, 255, 16, 17, 18, 255}},
        {"32 bits take their own alpha over the mask",
         {.Width = 2, .Height = 1, .Bits = 32, .Pixels = {0x80102030, 0x00405060}, .Clear = {true, false}},
         {0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0}},
        {"32 bits without alpha fall back to the mask",
         {.Width = 2, .Height = 1, .Bits = 32, .Pixels = {0x00102030, 0x00405060}, .Clear = {true, false}},
         {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 255}},
        {"32 bits need no mask",
         {.Width = 2, .Height = 1, .Bits = 32, .Pixels = {0x00102030, 0x7F405060}, .WithMask = false},
         {0x10, 0x20, 0x30, 0, 0x40, 0x50, 0x60, 0x7F}},
    };
    // In the 1-bit case the top-left pixel is index 1 and marked clear, so it decodes to 255, 255,
    // 255, 0. In the first 32-bit case the pixels' own alpha wins over the mask; in the second
    // every alpha is zero, so the mask decides.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = DecodeIcon(IconFile({c.entry.Encode()}));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width, c.entry.Width);
        EXPECT_EQ(image->Height, c.entry.Height);
        // SourceBits reports the depth of the entry that was decoded.
        EXPECT_EQ(image->SourceBits, c.entry.Bits);
        EXPECT_EQ(image->Rgba, c.rgba);
    }
}

TEST(IconImageTest, DecodesPngEntries) {
    const Bytes rgba{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
    const auto image = DecodeIcon(IconFile({PngFile(3, 2, rgba)}));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width, 3);
    EXPECT_EQ(image->Height, 2);
    EXPECT_EQ(image->Rgba, rgba);
}

TEST(IconImageTest, PicksTheLargestThenTheDeepestEntry) {
    // Indexed depths get a palette of 2^bits entries, and every pixel stays index 0.
    const auto square = [](int32_t side, uint16_t bits) {
        TBitmapEntry entry{.Width = side, .Height = side, .Bits = bits};
        if (bits <= 8) entry.Palette.assign(size_t{1} << bits, 0);
        return entry.Encode();
    };
    const struct {
        const char* name;
        std::vector<Bytes> entries;
        int32_t side;
        int32_t bits;
    } cases[] = {
        {"larger wins over deeper", {square(16, 32), square(32, 4), square(24, 32)}, 32, 4},
        {"deeper wins at the same size",
         {square(32, 4), square(32, 8), square(32, 1), square(16, 32)},
         32,
         8},
        {"PNG counts as 32 bits",
         {square(16, 8), PngFile(16, 16, Bytes(16 * 16 * 4, 9)), square(16, 24)},
         16,
         32},
    };
    // Among 16 x 16 at 32 bits, 32 x 32 at 4 bits and 24 x 24 at 32 bits, the 32 x 32 entry wins
    // despite its depth. At equal sides the deepest entry wins, and a PNG entry reports 32 bits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = DecodeIcon(IconFile(c.entries));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width, c.side);
        EXPECT_EQ(image->Height, c.side);
        EXPECT_EQ(image->SourceBits, c.bits);
    }
}

TEST(IconImageTest, PassesOverDamagedAndUnsupportedEntries) {
    // Each case spoils an 8 x 8 entry, which would win over the good 1 x 1 one if it were taken.
    const auto spoiled = [](auto spoil) {
        // An 8 x 8 entry at 4 bits with a full 16-colour palette, valid until spoiled.
        TBitmapEntry entry{
            .Width = 8, .Height = 8, .Bits = 4, .Palette = std::vector<uint32_t>(16, 0x808080)};
        spoil(entry);
        return entry.Encode();
    };
    Bytes png = PngFile(8, 8, Bytes(8 * 8 * 4, 200));
    // Only the first 40 bytes, so the PNG data breaks off.
    const Bytes truncatedPng(png.begin(), png.begin() + 40);
    const struct {
        const char* name;
        Bytes entry;
    } cases[] = {
        {"older 12-byte header", spoiled([](TBitmapEntry& e) { e.HeaderBytes = 12; })},
        {"header longer than the entry", spoiled([](TBitmapEntry& e) { e.HeaderBytes = 100000; })},
        {"run-length compressed", spoiled([](TBitmapEntry& e) { e.Compression = 2; })},
        {"16 bits", spoiled([](TBitmapEntry& e) {
             e.Bits = 16;
             e.Palette.clear();
         })},
        {"2 bits", spoiled([](TBitmapEntry& e) {
             e.Bits = 2;
             e.Palette.resize(4);
         })},
        {"zero width", spoiled([](TBitmapEntry& e) { e.Width = 0; })},
        {"negative width", spoiled([](TBitmapEntry& e) { e.Width = -8; })},
        {"wider than 256", spoiled([](TBitmapEntry& e) {
             e.Width = 257;
             e.Height = 1;
         })},
        {"zero height", spoiled([](TBitmapEntry& e) {
             e.StoredHeight = 0;
             e.Height = 0;
         })},
        {"odd stored height", spoiled([](TBitmapEntry& e) { e.StoredHeight = 15; })},
        {"top-down rows", spoiled([](TBitmapEntry& e) { e.StoredHeight = -16; })},
        {"taller than 256", spoiled([](TBitmapEntry& e) { e.StoredHeight = 2 * 257; })},
        {"more colours than the depth has", spoiled([](TBitmapEntry& e) { e.Palette.resize(17); })},
        {"colour rows cut short", spoiled([](TBitmapEntry& e) { e.Truncate = 8 * 4 + 1; })},
        {"no mask below 32 bits", spoiled([](TBitmapEntry& e) { e.WithMask = false; })},
        {"shorter than a header", Bytes{40, 0, 0, 0, 8, 0}},
        {"PNG cut short", truncatedPng},
        {"PNG wider than 256", PngFile(257, 1, Bytes(257 * 4, 1))},
    };
    // For "colour rows cut short", each 8-pixel row at 4 bits and each mask row take 4 bytes.
    // Cutting 8 x 4 + 1 = 33 bytes therefore removes the whole mask and one colour byte.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Alone, the spoiled entry yields no image; beside the good entry, the good 1 x 1 white
        // one is decoded.
        EXPECT_FALSE(DecodeIcon(IconFile({c.entry})));
        const auto image = DecodeIcon(IconFile({c.entry, GoodEntry()}));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width, 1);
        EXPECT_EQ(image->Rgba, (Bytes{255, 255, 255, 255}));
    }
}

TEST(IconImageTest, RefusesDamagedDirectories) {
    // A 6-byte header, one 16-byte record starting at byte 6, then the entry at byte 22.
    const Bytes good = IconFile({GoodEntry()});
    // Overwrites a little-endian 32-bit field: 6 + 8 is the record's size and 6 + 12 its offset.
    const auto withU32At = [&](size_t offset, uint32_t value) {
        Bytes file = good;
        for (int i = 0; i < 4; ++i) file[offset + i] = static_cast<uint8_t>(value >> (8 * i));
        return file;
    };
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"directory header cut short", Bytes(good.begin(), good.begin() + 5)},
        {"cursor file",
         [&] {
             Bytes f = good;
             f[2] = 2;
             return f;
         }()},
        {"reserved field set",
         [&] {
             Bytes f = good;
             f[0] = 1;
             return f;
         }()},
        {"no entries",
         [&] {
             Bytes f = good;
             f[4] = 0;
             return f;
         }()},
        {"entry starts past the end", withU32At(6 + 12, static_cast<uint32_t>(good.size() + 1))},
        {"entry ends past the end", withU32At(6 + 8, static_cast<uint32_t>(good.size()))},
        {"size and offset wrap around", withU32At(6 + 8, 0xFFFFFFF0u)},
    };
    // Type 2 at byte 2 marks a cursor, byte 0 is reserved, and byte 4 holds the count. The last
    // three cases use an offset one past the end, and a size equal to the file's that ends past
    // the end from offset 22. The final case uses a size of 0xFFFFFFF0, which overflows 32 bits
    // once the offset is added.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(DecodeIcon(c.file));
    }
    // A directory that lists more entries than it holds keeps the ones it does.
    Bytes overstated = good;
    // The two extra 16-byte records would fall on the entry's own bytes.
    overstated[4] = 3;
    const auto image = DecodeIcon(overstated);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width, 1);
}

TEST(IconImageTest, ReadsTheApplicationIcon) {
    // The icon file is read from the resources folder under KUV_SOURCE_DIR.
    std::ifstream in(std::string(KUV_SOURCE_DIR) + "/resources/skin/MAINICON.ico", std::ios::binary);
    const Bytes file{std::istreambuf_iterator<char>(in), {}};
    const auto image = DecodeIcon(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width, 32);
    EXPECT_EQ(image->Height, 32);
    EXPECT_EQ(image->SourceBits, 4);
    // The mask leaves the corners see-through and the middle opaque.
    EXPECT_EQ(image->Rgba[3], 0);
    EXPECT_EQ(image->Rgba[4 * (16 * 32 + 16) + 3], 255);
}

} // namespace
} // namespace toolkit
