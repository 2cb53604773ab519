/*
 * Tests TPlasmaRegion's "Data" property. The property is a 32-bit Size, then a 32-byte header
 * (header size, type, rectangle count, rectangle byte count, bounding rectangle), then 16 bytes
 * for each rectangle, all little-endian. Block builds these bytes, Read runs them through ReadData
 * and Written through WriteData. Together they check the exact layout, a round trip, the rejection
 * of malformed blocks, and the two shipped skin assets measured as geometry.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/classes/Stream.h"
#include "ui/UPlasmaEd.h"

namespace ui {
namespace {

using toolkit::TMemoryStream;
using toolkit::TPoint;
using toolkit::TRect;
using toolkit::TRegion;

// Little-endian: 0x01020304 is pushed as 04 03 02 01, and -1 as FF FF FF FF through the unsigned
// cast.
void Put32(std::vector<std::uint8_t>& out, std::int32_t value) {
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
}

// A whole "Data" property: Size, then the header and the rectangles.
std::vector<std::uint8_t> Block(const std::vector<TRect>& rects, std::int32_t headerSize = 32, std::int32_t type = 1,
                                std::optional<std::int32_t> count = {}) {
    // The header's bounding rectangle is written as zeros here. Tests that compare against
    // WriteData output patch it in themselves.
    std::vector<std::uint8_t> data;
    Put32(data, headerSize);
    Put32(data, type);
    // The count can be given apart from the rectangles, so a header can claim more rectangles than
    // follow.
    Put32(data, count.value_or(static_cast<std::int32_t>(rects.size())));
    Put32(data, static_cast<std::int32_t>(rects.size() * 16));
    for (int i = 0; i < 4; ++i) Put32(data, 0);
    for (const TRect& r : rects)
        for (std::int32_t v : {r.Left, r.Top, r.Right, r.Bottom}) Put32(data, v);
    std::vector<std::uint8_t> property;
    // For one rectangle Size is 48: the 32-byte header plus 16 bytes.
    Put32(property, static_cast<std::int32_t>(data.size()));
    property.insert(property.end(), data.begin(), data.end());
    return property;
}

// What ReadData makes of a property's bytes.
std::optional<TRegion> Read(std::vector<std::uint8_t> bytes) {
    TPlasmaRegion region(nullptr);
    TMemoryStream stream(std::move(bytes));
    region.ReadData(stream);
    return region.Region();
}

// What WriteData makes of a held region.
std::vector<std::uint8_t> Written(const std::optional<TRegion>& shape) {
    TPlasmaRegion region(nullptr);
    region.SetRegion(shape);
    TMemoryStream stream;
    region.WriteData(stream);
    return stream.Bytes();
}

std::vector<std::uint8_t> Asset(const std::string& name) {
    // The file is read in binary. A missing file yields an empty vector, which the callers assert
    // against.
    std::ifstream in(std::string(KUV_SOURCE_DIR) + "/resources/skin/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(PlasmaRegion, SizeZeroOrLessGivesNoRegionAndNoRegionWritesFourZeroBytes) {
    EXPECT_FALSE(Read({0, 0, 0, 0}));
    // FF FF FF FF is a Size of -1, which is negative and so gives no region.
    EXPECT_FALSE(Read({0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(Written(std::nullopt), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST(PlasmaRegion, WritesBandsSortedByTopThenLeftAndReadsThemBack) {
    // Two overlapping squares: three bands, the middle one a single joined span.
    TRegion shape(TRect{0, 0, 10, 10});
    // The union splits into three bands: rows 0..5 span 0..10, rows 5..10 span 0..15 as one joined
    // rectangle, and rows 10..15 span 5..15.
    shape.Union(TRect{5, 5, 15, 15});

    std::vector<std::uint8_t> expected = Block({{0, 0, 10, 5}, {0, 5, 15, 10}, {5, 10, 15, 15}});
    // The bounding rectangle starts at byte 20: 4 for Size plus the 16 bytes of the first four
    // header fields.
    for (int i = 0; i < 4; ++i) // the bounding rectangle
        for (int b = 0; b < 4; ++b) expected[4 + 16 + 4 * i + b] = 0;
    const std::int32_t bound[] = {0, 0, 15, 15};
    // Only the low byte of each value is set, since 0, 0, 15 and 15 all fit in one byte and the
    // higher bytes are already zero.
    for (int i = 0; i < 4; ++i) expected[4 + 16 + 4 * i] = static_cast<std::uint8_t>(bound[i]);
    EXPECT_EQ(Written(shape), expected);

    const std::optional<TRegion> back = Read(Written(shape));
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->Contains({14, 14}));
    EXPECT_FALSE(back->Contains({14, 2}));
    // Writing the region that was read back gives the same bytes, so the round trip is stable.
    EXPECT_EQ(Written(back), expected);
}

TEST(PlasmaRegion, BlocksThatAreNotRegionsGiveNone) {
    const std::vector<TRect> one{{1, 2, 3, 4}};
    std::vector<std::uint8_t> tooLong = Block(one);
    // The Size field becomes 200 while the block holds only 48 bytes after it.
    tooLong[0] = 200; // announces more bytes than the stream holds
    // The header claims 2 rectangles while only 16 bytes of rectangles follow.
    std::vector<std::uint8_t> shortList = Block(one, 32, 1, 2);
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"header size not 32", Block(one, 28)},
        {"type not 1", Block(one, 32, 2)},
        {"fewer bytes than the rectangles need", shortList},
        {"negative count", Block(one, 32, 1, -1)},
        {"Size beyond the stream", tooLong},
        {"right before left", Block({{5, 0, 4, 3}})},
        {"bottom above top", Block({{0, 5, 3, 4}})},
        {"header cut short", {8, 0, 0, 0, 32, 0, 0, 0, 1, 0, 0, 0}},
    };
    for (const auto& c : cases) EXPECT_FALSE(Read(c.bytes)) << c.what;
}

TEST(PlasmaRegion, ShortSizeFieldIsAStreamError) {
    // Two bytes cannot hold the 4-byte Size, so the stream itself throws instead of ReadData
    // giving no region.
    EXPECT_ANY_THROW(Read({1, 0}));
}

TEST(PlasmaRegion, ShippedWindowShapeHasItsOutlineAndNothingOutsideItsBounds) {
    const std::vector<std::uint8_t> bytes = Asset("MainRegion.Mask.Data.bin");
    ASSERT_FALSE(bytes.empty());
    const std::optional<TRegion> region = Read(bytes);
    ASSERT_TRUE(region);
    const TRegion& shape = *region;
    EXPECT_EQ(shape.BoundingBox(), (TRect{5, 30, 566, 479}));
    // The stored block is already in band order: written back it is the same bytes.
    EXPECT_EQ(Written(region), bytes);

    // For each sampled row, this finds the leftmost and rightmost contained pixel within 0..575.
    // The outline must have width there, and the pixels just outside it must be empty.
    for (int y : {30, 100, 254, 400, 478}) {
        int left = 0;
        while (left < 576 && !shape.Contains({left, y})) ++left;
        int right = 575;
        while (right >= 0 && !shape.Contains({right, y})) --right;
        ASSERT_LT(left, right) << "row " << y;
        EXPECT_FALSE(shape.Contains({left - 1, y})) << "row " << y;
        EXPECT_FALSE(shape.Contains({right + 1, y})) << "row " << y;
    }
    // The bounding box spans rows 30..478 (Bottom 479 is exclusive), so rows 29 and 479 must be
    // empty across the whole width.
    for (int x = 0; x < 576; ++x) {
        EXPECT_FALSE(shape.Contains({x, 29}));
        EXPECT_FALSE(shape.Contains({x, 479}));
    }
}

TEST(PlasmaRegion, ShippedScreenShapeHoldsTheWizardAndNoButton) {
    const std::optional<TRegion> region = Read(Asset("Region2.Mask.Data.bin"));
    ASSERT_TRUE(region);
    const TRegion& screen = *region;
    const TRect box = screen.BoundingBox();
    EXPECT_GE(box.Left, 139);
    EXPECT_GE(box.Top, 152);
    EXPECT_LE(box.Right, 544);
    EXPECT_LE(box.Bottom, 448);

    TRegion wizard(TRect{244, 200, 478, 386});
    // Excluding the screen shape from the wizard rectangle leaves nothing, so the screen covers
    // the wizard completely.
    wizard.Exclude(screen);
    EXPECT_TRUE(wizard.IsEmpty());
    // Each of these rectangles must not overlap the screen shape at all.
    for (const TRect& button : {TRect{48, 284, 127, 311}, TRect{94, 321, 137, 348}, TRect{24, 247, 114, 274}}) {
        TRegion overlap(button);
        overlap.Intersect(screen);
        EXPECT_TRUE(overlap.IsEmpty());
    }
    const std::optional<TRegion> window = Read(Asset("MainRegion.Mask.Data.bin"));
    ASSERT_TRUE(window);
    TRegion outside = screen;
    // Nothing of the screen shape may lie outside the main window's shape.
    outside.Exclude(*window);
    EXPECT_TRUE(outside.IsEmpty());
}

} // namespace
} // namespace ui
