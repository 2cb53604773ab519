/*
 * Reads and writes TChannel pixel data as a bitmap stream in the 40-byte and 12-byte header
 * layouts, with bottom-up rows padded to four bytes. TInfoStream builds the 40-byte form, whose
 * fields a test can spoil one at a time, and CoreStream builds the 12-byte form with three-byte
 * palette entries. Each test parses through TByteReader and, where needed, writes back through
 * TByteWriter. It then compares bytes, palettes and levels, or the error message, the final size
 * and the OnChange count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "graphics/Channels.h"

using namespace graphics;
using toolkit::TByteReader;
using toolkit::TByteWriter;

namespace {

// Little-endian, with the low byte first.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

// Palette entry i is (i, 255 - i, i ^ 0x5A); pixel bytes follow a pattern, padding bytes are zero.
uint8_t PixelPattern(int32_t x, int32_t y) { return static_cast<uint8_t>(x * 7 + y * 13); }

// Worked example: width 3 gives stride 4, so each row carries one zero padding byte. Because rows
// go out bottom first, stream row r holds top-down row height - 1 - r.
void PutRows(std::vector<uint8_t>& out, int32_t width, int32_t height) {
    const int32_t stride = DWordAlign(width);
    for (int32_t row = 0; row < height; ++row) // bottom row first
        for (int32_t x = 0; x < stride; ++x) out.push_back(x < width ? PixelPattern(x, height - 1 - row) : 0);
}

// The defaults form a valid 3 x 2 stream of 256 colours; the refusal cases change one field.
struct TInfoStream {
    int32_t width = 3;
    int32_t height = 2;
    uint16_t bitsPerPixel = 8;
    uint32_t colorsUsed = 256;
    uint32_t headerSize = 40;

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out;
        PutU32(out, headerSize);
        PutU32(out, static_cast<uint32_t>(width));
        PutU32(out, static_cast<uint32_t>(height));
        PutU16(out, 0);
        PutU16(out, bitsPerPixel);
        for (int i = 0; i < 4; ++i) PutU32(out, 0);
        PutU32(out, colorsUsed);
        PutU32(out, 0);
        // A count of 0 means 256 entries. Larger counts are capped at 300, so a count like
        // 0xFFFFFFFF still builds a finite stream whose header the reader must refuse.
        const uint32_t entries = colorsUsed == 0 ? 256 : std::min<uint32_t>(colorsUsed, 300);
        for (uint32_t i = 0; i < entries; ++i) {
            out.push_back(static_cast<uint8_t>(i));
            out.push_back(static_cast<uint8_t>(255 - i));
            out.push_back(static_cast<uint8_t>(i ^ 0x5A));
            out.push_back(0);
        }
        // Rows are appended only for plausible sizes. Negative or huge sizes therefore reach the
        // reader with no pixel data, and it must refuse them from the header alone.
        if (width > 0 && height > 0 && width < 10000 && height < 10000) PutRows(out, width, height);
        return out;
    }
};

// The 12-byte header uses 16-bit sizes, and its 256 palette entries take 768 bytes, so 780 bytes
// come before the rows. With withRows false, a huge size can be declared without building its
// pixels.
std::vector<uint8_t> CoreStream(uint16_t width, uint16_t height, uint16_t bitsPerPixel = 8, bool withRows = true) {
    std::vector<uint8_t> out;
    PutU32(out, 12);
    PutU16(out, width);
    PutU16(out, height);
    PutU16(out, 1);
    PutU16(out, bitsPerPixel);
    for (int i = 0; i < 256; ++i) {
        out.push_back(static_cast<uint8_t>(i));
        out.push_back(static_cast<uint8_t>(255 - i));
        out.push_back(static_cast<uint8_t>(i ^ 0x5A));
    }
    if (withRows) PutRows(out, width, height);
    return out;
}

void Read(TChannel& c, const std::vector<uint8_t>& bytes) {
    TByteReader reader(bytes);
    c.ReadData(reader);
}

std::vector<uint8_t> Write(const TChannel& c) {
    TByteWriter writer;
    c.WriteData(writer);
    return writer.TakeBytes();
}

} // namespace

// Expected sizes are 40 + 1024 + stride * height. For example, width 79 pads to 80, and 80 * 27 +
// 1064 = 3224. A byte-for-byte round trip shows the writer reproduces every header field,
// including the zero ones.
TEST(ChannelStream, GlyphSizedStreamsRoundTripByteForByte) {
    struct Case {
        int32_t width, height;
        size_t bytes;
    };
    for (const Case c : {Case{79, 27, 3224}, Case{43, 27, 2252}, Case{90, 27, 3548}}) {
        TInfoStream stream;
        stream.width = c.width;
        stream.height = c.height;
        const std::vector<uint8_t> bytes = stream.Bytes();
        ASSERT_EQ(bytes.size(), c.bytes);
        TChannel glyph(false);
        Read(glyph, bytes);
        ASSERT_TRUE(glyph.Active());
        EXPECT_EQ(glyph.Width(), c.width);
        EXPECT_EQ(glyph.Height(), c.height);
        // LevelAt takes top-down coordinates, so row 0 is the last row in the stream.
        EXPECT_EQ(glyph.LevelAt({5, 0}), PixelPattern(5, 0));
        EXPECT_EQ(glyph.LevelAt({c.width - 1, c.height - 1}), PixelPattern(c.width - 1, c.height - 1));
        EXPECT_EQ(Write(glyph), bytes) << c.width;
    }
}

// A header size of 0 reads as no picture. The active channel is released, with a single event, and
// writes back as just the four zero bytes.
TEST(ChannelStream, EmptyStreamEmptiesAnActiveChannelWithOneEvent) {
    TChannel c(true);
    c.SetSize({4, 4});
    c.SetActive(true);
    int changes = 0;
    c.OnChange = [&](TChannel& sender) {
        EXPECT_EQ(&sender, &c);
        ++changes;
    };
    Read(c, {0, 0, 0, 0});
    EXPECT_FALSE(c.Active());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Write(c), (std::vector<uint8_t>{0, 0, 0, 0}));
}

TEST(ChannelStream, CoreHeaderPaletteLandsWhereTheInfoHeaderPutsIt) {
    // 780 header and palette bytes plus one row of 3 pixels padded to 4 bytes.
    const std::vector<uint8_t> core = CoreStream(3, 1);
    ASSERT_EQ(core.size(), 780u + 4u);
    TInfoStream info;
    info.width = 3;
    info.height = 1;
    TChannel fromCore(false), fromInfo(false);
    Read(fromCore, core);
    Read(fromInfo, info.Bytes());
    EXPECT_EQ(std::memcmp(fromCore.Palette(), fromInfo.Palette(), 1024), 0);
    // Each three-byte core entry lands in a four-byte slot with a zero fourth byte. Entry 200
    // becomes 200, 255 - 200 = 55, and 200 ^ 0x5A.
    EXPECT_EQ(fromCore.Palette()[4 * 200 + 0], 200);
    EXPECT_EQ(fromCore.Palette()[4 * 200 + 1], 55);
    EXPECT_EQ(fromCore.Palette()[4 * 200 + 2], 200 ^ 0x5A);
    EXPECT_EQ(fromCore.Palette()[4 * 200 + 3], 0);
    EXPECT_EQ(fromCore.LevelAt({2, 0}), PixelPattern(2, 0));
    // Written back, it takes the 40-byte layout.
    EXPECT_EQ(Write(fromCore), info.Bytes());
}

// A grayscale channel still reads the pixels, but it writes all 1024 palette bytes after the
// 40-byte header as zero.
TEST(ChannelStream, LevelChannelKeepsAZeroPalette) {
    TInfoStream stream;
    TChannel level(true);
    Read(level, stream.Bytes());
    ASSERT_TRUE(level.Active());
    EXPECT_EQ(level.LevelAt({1, 1}), PixelPattern(1, 1));
    const std::vector<uint8_t> written = Write(level);
    ASSERT_EQ(written.size(), stream.Bytes().size());
    for (size_t i = 40; i < 40 + 1024; ++i) ASSERT_EQ(written[i], 0) << i;
}

// With colorsUsed 2, only entries 0 and 1 are read; entry 1's second byte is 255 - 1 = 254. The
// pixels are still found right after those 8 bytes, so the reader places the rows by the colour
// count.
TEST(ChannelStream, ShortColourCountLeavesTheRestOfThePaletteZero) {
    TInfoStream stream;
    stream.colorsUsed = 2;
    TChannel c(false);
    Read(c, stream.Bytes());
    ASSERT_TRUE(c.Active());
    EXPECT_EQ(c.Palette()[4 + 1], 254);
    for (size_t i = 8; i < 1024; ++i) ASSERT_EQ(c.Palette()[i], 0) << i;
    EXPECT_EQ(c.LevelAt({2, 1}), PixelPattern(2, 1));
}

// Every refused stream must throw EChannelError with the listed message and leave the channel
// inactive. Only one OnChange may fire, for releasing the earlier active content.
TEST(ChannelStream, RefusedStreamsRaiseBeforeAllocating) {
    auto truncate = [](std::vector<uint8_t> bytes, size_t n) {
        bytes.resize(bytes.size() - n);
        return bytes;
    };
    auto info = [](auto edit) {
        TInfoStream s;
        edit(s);
        return s.Bytes();
    };
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* message;
        TPoint sizeAfter;
    };
    // The size set before each read; the refusal cases expect it to survive unless the header size
    // was already taken.
    const TPoint previous{9, 9};
    const Case cases[] = {
        {"no header size", {1, 0}, SInvalidStreamFormat, previous},
        {"header size 41", info([](TInfoStream& s) { s.headerSize = 41; }), SInvalidStreamFormat, previous},
        {"24 bits per pixel", info([](TInfoStream& s) { s.bitsPerPixel = 24; }), SOnly256Colors, {3, 2}},
        {"core header 4 bits", CoreStream(5, 4, 4), SOnly256Colors, {5, 4}},
        {"257 colours", info([](TInfoStream& s) { s.colorsUsed = 257; }), SInvalidStreamFormat, previous},
        {"huge colour count", info([](TInfoStream& s) { s.colorsUsed = 0xFFFFFFFF; }), SInvalidStreamFormat, previous},
        {"negative width", info([](TInfoStream& s) { s.width = -3; }), SInvalidStreamFormat, previous},
        {"negative height", info([](TInfoStream& s) { s.height = -1; }), SInvalidStreamFormat, previous},
        {"huge width", info([](TInfoStream& s) { s.width = 0x7FFFFFFF; }), SInvalidStreamFormat, previous},
        {"huge height", info([](TInfoStream& s) { s.height = 100000; }), SInvalidStreamFormat, previous},
        {"one pixel byte short", truncate(TInfoStream{}.Bytes(), 1), SInvalidStreamFormat, previous},
        {"palette cut", truncate(TInfoStream{}.Bytes(), 1000), SInvalidStreamFormat, previous},
        {"header cut", truncate(TInfoStream{}.Bytes(), TInfoStream{}.Bytes().size() - 20), SInvalidStreamFormat,
         previous},
        {"core stream short", CoreStream(60000, 60000, 8, false), SInvalidStreamFormat, previous},
        {"core header cut", truncate(CoreStream(3, 1), 780), SInvalidStreamFormat, previous},
    };
    for (const Case& c : cases) {
        TChannel channel(false);
        // Activating at 9 x 9 gives the read an active channel to release, which is the single
        // expected event.
        channel.SetSize(previous);
        channel.SetActive(true);
        int changes = 0;
        channel.OnChange = [&](TChannel&) { ++changes; };
        try {
            Read(channel, c.bytes);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const EChannelError& e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
        EXPECT_FALSE(channel.Active()) << c.name;
        EXPECT_EQ((TPoint{channel.Width(), channel.Height()}), c.sizeAfter) << c.name;
        EXPECT_EQ(changes, 1) << c.name << ": only the release fires";
    }
}

// A width of 0 builds no rows, yet the channel becomes active with no data. It writes back the
// same header and full palette.
TEST(ChannelStream, ZeroSizedPictureIsActiveAndWritesItsHeaderAndPalette) {
    TInfoStream stream;
    stream.width = 0;
    stream.height = 5;
    TChannel c(false);
    Read(c, stream.Bytes());
    EXPECT_TRUE(c.Active());
    EXPECT_EQ(c.DataSize(), 0);
    EXPECT_EQ(Write(c), stream.Bytes());
}
