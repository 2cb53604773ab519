// The two stored window shapes: well-formed rectangle bands, and the geometry the main window
// relies on (the outline's bounds, the screen inside it, the keys outside the screen).

#include "assets/AssetReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <tuple>

namespace {

using assets::Rect;
using assets::Region;

// Rectangles use exclusive right and bottom edges, so the install key spans x 48 to 126 and y 284
// to 310, 79 × 27 pixels, the same as its glyph.
constexpr Rect InstallButton{48, 284, 127, 311};
constexpr Rect ExitButton{94, 321, 137, 348};
constexpr Rect ReadmeButton{24, 247, 114, 274};
constexpr std::array Buttons{InstallButton, ExitButton, ReadmeButton};
// The part of the screen that the wizard pages need.
constexpr Rect WizardArea{244, 200, 478, 386};

// All region resources live under skin/.
Region LoadRegion(const char* name) {
    return assets::ParseRegionData(assets::ReadResource(std::string("skin/") + name));
}

class RegionBands : public testing::TestWithParam<const char*> {};

// A region is a list of bands, which are rows of rectangles that share a top and a bottom. This
// test checks that form, checks the stored bounds and checks that no two bands could have been
// merged.
TEST_P(RegionBands, AreSortedNonOverlappingCoalescedBands) {
    const Region region = LoadRegion(GetParam());
    ASSERT_FALSE(region.rects.empty());
    // The union starts as the first rectangle and grows with each rectangle, including the first,
    // before the neighbour checks.
    Rect bound{region.rects[0].left, region.rects[0].top, region.rects[0].right, region.rects[0].bottom};
    for (size_t i = 0; i < region.rects.size(); ++i) {
        const Rect& r = region.rects[i];
        EXPECT_LT(r.left, r.right) << "rectangle " << i;
        EXPECT_LT(r.top, r.bottom) << "rectangle " << i;
        bound = {std::min(bound.left, r.left), std::min(bound.top, r.top), std::max(bound.right, r.right),
                 std::max(bound.bottom, r.bottom)};
        if (i == 0) continue;
        const Rect& previous = region.rects[i - 1];
        // The same top as the previous rectangle means the same band. Its left must be strictly
        // greater than the previous right, so even touching spans, which should be one rectangle,
        // fail. This also requires each band to be listed from left to right.
        if (r.top == previous.top) {
            EXPECT_EQ(r.bottom, previous.bottom) << "a band's rectangles share top and bottom, at " << i;
            EXPECT_GT(r.left, previous.right) << "rectangles in a band neither overlap nor touch, at " << i;
        } else {
            // A new band may start at or below the previous band's bottom, never above it.
            EXPECT_GE(r.top, previous.bottom) << "bands follow each other downwards, at " << i;
        }
    }
    // The stored bound must equal the union worked out from the rectangles, not just contain it.
    EXPECT_EQ(std::tie(bound.left, bound.top, bound.right, bound.bottom),
              std::tie(region.bound.left, region.bound.top, region.bound.right, region.bound.bottom));

    // Two touching bands with the same spans would have been one band.
    std::vector<std::vector<Rect>> bands;
    // Groups consecutive rectangles by their shared top; the sorting checks above make each group
    // a whole band.
    for (const Rect& r : region.rects) {
        if (bands.empty() || bands.back()[0].top != r.top) bands.emplace_back();
        bands.back().push_back(r);
    }
    for (size_t b = 1; b < bands.size(); ++b) {
        const auto& upper = bands[b - 1];
        const auto& lower = bands[b];
        // Only bands that touch vertically and have the same number of spans could be merged, so
        // all other pairs are skipped.
        if (upper[0].bottom != lower[0].top || upper.size() != lower.size()) continue;
        const bool sameSpans =
            std::equal(upper.begin(), upper.end(), lower.begin(),
                       [](const Rect& a, const Rect& c) { return a.left == c.left && a.right == c.right; });
        EXPECT_FALSE(sameSpans) << "bands " << b - 1 << " and " << b << " should have been merged";
    }
}

INSTANTIATE_TEST_SUITE_P(BothShapes, RegionBands,
                         testing::Values("MainRegion.Mask.Data.bin", "Region2.Mask.Data.bin"),
                         [](const auto& info) { return assets::TestName(info.param); });

// The outline's bounds are (5, 30) to (566, 479). Because bottom is exclusive, row 479 lies
// outside, just as row 29 above does, across the skin's full width of 576.
TEST(MainRegionData, BoundsAreTheOutlineOfTheSkin) {
    const Region region = LoadRegion("MainRegion.Mask.Data.bin");
    EXPECT_EQ(std::tie(region.bound.left, region.bound.top, region.bound.right, region.bound.bottom),
              std::make_tuple(5, 30, 566, 479));
    for (int x = 0; x < 576; ++x) {
        EXPECT_FALSE(region.Contains(x, 29)) << "above the top, x " << x;
        EXPECT_FALSE(region.Contains(x, 479)) << "at the bottom edge, x " << x;
    }
}

TEST(MainRegionData, HitTestsJustInsideAndOutsideTheOutline) {
    const Region region = LoadRegion("MainRegion.Mask.Data.bin");
    struct Probe {
        int x, y;
        bool inside;
    };
    // Each pair puts one point on the last pixel inside an edge and one on the first pixel outside
    // it. For example, x 565 is inside and x 566 is outside, because right is exclusive.
    constexpr Probe Probes[] = {
        {146, 30, true},  {152, 30, true},   {145, 30, false}, {153, 30, false}, // the antenna's tip
        {5, 250, true},   {4, 250, false},                                       // the left wing
        {565, 300, true}, {566, 300, false},                                     // the right side
        {300, 478, true}, {300, 479, false},                                     // the bottom
        {300, 38, true},  {300, 37, false},                                      // the logo's crest
        {100, 58, true},  {100, 57, false},                                      // the header
        {0, 0, false},    {575, 503, false}, {10, 470, false},                   // cut-away corners
    };
    for (const Probe& probe : Probes)
        EXPECT_EQ(region.Contains(probe.x, probe.y), probe.inside) << probe.x << ", " << probe.y;
}

// Every Region2 rectangle must lie inside the main outline, so the whole screen shape does, as do
// all three keys.
TEST(MainRegionData, HoldsTheKeysAndTheScreen) {
    const Region main = LoadRegion("MainRegion.Mask.Data.bin");
    for (const Rect& button : Buttons)
        EXPECT_TRUE(main.Covers(button)) << "button at " << button.left << ", " << button.top;
    for (const Rect& r : LoadRegion("Region2.Mask.Data.bin").rects)
        EXPECT_TRUE(main.Covers(r)) << "screen rectangle at " << r.left << ", " << r.top;
}

// The screen's bounds must stay within a fixed window of the skin, and the shape must still cover
// the whole wizard area.
TEST(Region2Data, LiesInTheScreenAreaAndHoldsTheWizard) {
    const Region screen = LoadRegion("Region2.Mask.Data.bin");
    EXPECT_GE(screen.bound.left, 139);
    EXPECT_GE(screen.bound.top, 152);
    EXPECT_LE(screen.bound.right, 544);
    EXPECT_LE(screen.bound.bottom, 448);
    EXPECT_TRUE(screen.Covers(WizardArea));
    // Rounded: the bounding rectangle's corners are cut away.
    EXPECT_FALSE(screen.Contains(screen.bound.left, screen.bound.top));
    // right - 1 and bottom - 1 are the last pixels inside the bound, so this probes the
    // bottom-right corner itself.
    EXPECT_FALSE(screen.Contains(screen.bound.right - 1, screen.bound.bottom - 1));
}

TEST(Region2Data, LeavesTheKeysOutside) {
    const Region screen = LoadRegion("Region2.Mask.Data.bin");
    for (const Rect& button : Buttons)
        EXPECT_TRUE(screen.Misses(button)) << "button at " << button.left << ", " << button.top;
}

// Cutting 16 bytes from the end leaves the stored count calling for more rectangles than the data
// holds, and the parser must refuse rather than read past the end.
TEST(AssetRegionParser, RefusesACountThatRunsPastTheData) {
    std::vector<uint8_t> data = assets::ReadResource("skin/Region2.Mask.Data.bin");
    data.resize(data.size() - 16);
    EXPECT_THROW(assets::ParseRegionData(data), std::runtime_error);
}

} // namespace
