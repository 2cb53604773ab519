/*
 * Checks AlignRect, which places a point-sized box inside a window rectangle according to an
 * alignment mode and returns it as left, top, right, bottom. The cases cover every mode for one
 * size, centring when the leftover space is odd or negative, aspect-keeping scale with its
 * rounding, and scale of a size with a zero side.
 */
#include <gtest/gtest.h>

#include "graphics/Aligns.h"

using namespace graphics;

// Worked centre case: (576 - 79) / 2 = 248 and (504 - 27) / 2 = 238. The frame modes stretch the
// size along one whole side. aScale fits the width: 27 * 576 / 79 is about 196.9, which rounds to
// 197, and (504 - 197) / 2 = 153 gives the top.
TEST(AlignRect, PlacesA79By27SizeInTheWindow) {
    const TRect window{0, 0, 576, 504};
    struct Case {
        TAligns align;
        TRect expected;
    };
    const Case cases[] = {
        {aCenter, {248, 238, 327, 265}},   {aLeft, {0, 238, 79, 265}},        {aUp, {248, 0, 327, 27}},
        {aRight, {497, 238, 576, 265}},    {aDown, {248, 477, 327, 504}},     {aLeftUp, {0, 0, 79, 27}},
        {aLeftDown, {0, 477, 79, 504}},    {aRightUp, {497, 0, 576, 27}},     {aRightDown, {497, 477, 576, 504}},
        {aFrameLeft, {0, 0, 79, 504}},     {aFrameTop, {0, 0, 576, 27}},      {aFrameRight, {497, 0, 576, 504}},
        {aFrameBottom, {0, 477, 576, 504}}, {aScale, {0, 153, 576, 350}},     {aFrame, window},
        {aTile, window},                   {aStretch, window},
    };
    // Streaming the mode as an int shows which case failed.
    for (const Case& c : cases) EXPECT_EQ(AlignRect(window, {79, 27}, c.align), c.expected) << int(c.align);
}

// The leftover space is 4 - 7 = -3, and -3 / 2 truncates to -1 rather than flooring to -2.
// Right-down keeps the right edge at 4, so the left edge is 4 - 7 = -3.
TEST(AlignRect, CentringTruncatesTowardZero) {
    EXPECT_EQ(AlignRect({0, 0, 4, 4}, {7, 7}, aCenter), (TRect{-1, -1, 6, 6}));
    EXPECT_EQ(AlignRect({0, 0, 4, 4}, {7, 7}, aRightDown), (TRect{-3, -3, 4, 4}));
}

// The tighter side limits the box and the other side is centred. Halves round to even, so 2.5 and
// 4.5 round down while 3.5 rounds up. For example, 7 / 2 = 3.5 rounds to 4, and (10 - 4) / 2 = 3
// gives the top.
TEST(AlignRect, ScaleKeepsAspectAndRoundsHalvesToEven) {
    struct Case {
        TRect rect;
        TPoint size;
        TRect expected;
    };
    const Case cases[] = {
        {{0, 0, 300, 300}, {100, 50}, {0, 75, 300, 225}},
        {{0, 0, 300, 300}, {50, 100}, {75, 0, 225, 300}},
        {{0, 0, 200, 200}, {100, 100}, {0, 0, 200, 200}},
        {{0, 0, 5, 10}, {2, 1}, {0, 4, 5, 6}},         // height 2.5 rounds to 2
        {{0, 0, 10, 7}, {2, 1}, {0, 1, 10, 6}},        // width limits: 5, moved down by 1
        {{0, 0, 9, 10}, {2, 1}, {0, 3, 9, 7}},         // height 4.5 rounds to 4
        {{0, 0, 7, 10}, {2, 1}, {0, 3, 7, 7}},         // height 3.5 rounds to 4
        {{10, 20, 40, 30}, {1, 1}, {20, 20, 30, 30}},  // height limits, centred across
    };
    for (const Case& c : cases) EXPECT_EQ(AlignRect(c.rect, c.size, aScale), c.expected);
}

// A zero width or height in the size yields an empty rectangle instead of a division by zero.
TEST(AlignRect, ScaleOfAnEmptySizeIsEmpty) {
    EXPECT_TRUE(AlignRect({0, 0, 10, 10}, {0, 5}, aScale).IsEmpty());
    EXPECT_TRUE(AlignRect({0, 0, 10, 10}, {5, 0}, aScale).IsEmpty());
}
