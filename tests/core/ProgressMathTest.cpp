/*
 * Table-driven checks of two conversions: GaugePercentage turns a double into a gauge value from 0
 * to 100, and VolumeTotal reads a volume count from text into an optional int.
 */
#include "core/Percentage.h"
#include "core/VolumeTotal.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Halves go to the even neighbour (0.5→0, 1.5→2, 2.5→2). Values below 0 clamp to 0 and values
// above 100 clamp to 100; NaN gives 0 and infinity gives 100.
TEST(GaugePercentage, RoundsHalfToEvenAndClamps) {
    const struct {
        double in;
        int out;
    } cases[] = {
        {0, 0},          {0.5, 0},           {1.5, 2},     {2.5, 2},         {3.5, 4},
        {2.4999, 2},     {2.5001, 3},        {97.7272, 98}, {99.5, 100},     {100, 100},
        {100.5, 100},    {1e300, 100},       {-0.4, 0},    {-7, 0},          {1.0 / 44 * 100, 2},
        {std::numeric_limits<double>::quiet_NaN(), 0},     {std::numeric_limits<double>::infinity(), 100},
    };
    for (const auto& c : cases) EXPECT_EQ(core::GaugePercentage(c.in), c.out) << c.in;
}

// Surrounding whitespace and a leading + are accepted. Zero, negatives, inner junk and
// 99999999999, which is beyond int, give no value, while 2147483647 is accepted.
TEST(VolumeTotal, ReadsTrimmedPositiveDecimals) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {
        {"44", 44},     {" 44 ", 44},         {"\t44\r\n", 44}, {"+7", 7},          {"1", 1},
        {"ERROR", {}},  {"0", {}},            {"abc", {}},      {"", {}},           {"   ", {}},
        {"-3", {}},     {"4x", {}},           {"4 4", {}},      {"99999999999", {}}, {"2147483647", 2147483647},
    };
    for (const auto& c : cases) EXPECT_EQ(core::VolumeTotal(c.text), c.value) << '"' << c.text << '"';
}

} // namespace
