/*
 * Tests that TRegion keeps its area as a list of rectangles that never overlap, through exclusion,
 * union and intersection with rectangles and with regions. Area sums the rectangles' areas. That
 * sum equals the covered area only because the cases also check that the rectangles are disjoint.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "toolkit/canvas/Region.h"

using namespace toolkit;

namespace {

int64_t Area(const TRegion& region) {
    int64_t area = 0;
    // The products go through int64_t so that large rectangles cannot overflow 32 bits.
    for (const TRect& r : region.Rects()) area += int64_t{r.Width()} * r.Height();
    return area;
}

} // namespace

TEST(Region, OperationsKeepDisjointRectangles) {
    struct Case {
        const char* name;
        TRect exclude;
        TRect unite;
        int64_t area;
    };
    // Each case starts from the 10 by 10 square. Excluding {8, 8, 20, 20} removes only the 2 by 2
    // overlap, and uniting the square shifted by 5 adds 100 less the 25 shared. An empty rectangle
    // as either argument changes nothing.
    const Case cases[] = {
        {"hole in the middle", {2, 2, 4, 4}, {}, 100 - 4},
        {"exclude beyond", {8, 8, 20, 20}, {}, 100 - 4},
        {"exclude all", {-1, -1, 11, 11}, {}, 0},
        {"union overlapping", {}, {5, 5, 15, 15}, 100 + 100 - 25},
        {"exclude then refill", {0, 0, 5, 5}, {0, 0, 5, 5}, 100},
    };
    for (const Case& c : cases) {
        TRegion region({0, 0, 10, 10});
        region.Exclude(c.exclude);
        region.Union(c.unite);
        EXPECT_EQ(Area(region), c.area) << c.name;
        for (size_t i = 0; i < region.Rects().size(); ++i)
            for (size_t j = i + 1; j < region.Rects().size(); ++j)
                EXPECT_TRUE(IntersectRect(region.Rects()[i], region.Rects()[j]).IsEmpty()) << c.name;
    }
}

TEST(Region, IntersectAndContains) {
    TRegion region({0, 0, 10, 10});
    region.Exclude({3, 3, 6, 6});
    region.Intersect({2, 2, 8, 8});
    // The 6 by 6 intersection loses the 3 by 3 hole, which lies wholly inside it: 36 - 9 = 27.
    EXPECT_EQ(Area(region), 36 - 9);
    EXPECT_TRUE(region.Contains({2, 2}));
    EXPECT_FALSE(region.Contains({4, 4}));
    // Right and bottom edges are exclusive, so (8, 8) lies outside.
    EXPECT_FALSE(region.Contains({8, 8}));
    EXPECT_EQ(region.BoundingBox(), (TRect{2, 2, 8, 8}));
}

TEST(Region, CuttingAShapeOfRowsToARectangleGivesWholeRectangles) {
    // A shape of one-pixel rows that widen downwards, as a mask becomes: cut to a rectangle inside
    // all the rows, it is that rectangle; cut to one that the top rows do not reach, two.
    TRegion shape;
    // Row y spans from 20 - y / 2 to 60 + y / 2. Row 0 is 40 wide, and every two rows grow by a
    // pixel on each side.
    for (int y = 0; y < 40; ++y) shape.Union(TRect{20 - y / 2, y, 60 + y / 2, y + 1});
    struct Case {
        const char* name;
        TRect cut;
        size_t rects;
        int64_t area;
    };
    const Case cases[] = {
        {"inside every row", {20, 5, 60, 35}, 1, 40 * 30},
        {"wider than the top rows", {16, 4, 60, 12}, 3, 0},
    };
    for (const Case& c : cases) {
        TRegion byRect = shape;
        byRect.Intersect(c.cut);
        TRegion byRegion = shape;
        byRegion.Intersect(TRegion(c.cut));
        // Cutting by a rectangle and by a region of that rectangle must give the same area and the
        // same number of rectangles, so both paths must merge bands of equal rows.
        for (const TRegion* cut : {&byRect, &byRegion}) {
            int64_t expected = c.area;
            if (expected == 0)
                for (int y = c.cut.Top; y < c.cut.Bottom; ++y) expected += c.cut.Right - std::max(c.cut.Left, 20 - y / 2);
            EXPECT_EQ(Area(*cut), expected) << c.name;
            EXPECT_EQ(cut->Rects().size(), c.rects) << c.name;
        }
    }
}
