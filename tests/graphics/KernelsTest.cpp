#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "graphics/Kernels.h"

using namespace graphics;

TEST(Kernels, ByteBlends) {
    struct Case {
        int s, d, a, l, lerp8, lerp16;
    };
    const Case cases[] = {
        {255, 0, 255, 255, 254, 253}, {0, 255, 255, 255, 0, 1},   {255, 0, 255, 64, 63, 63},
        {0, 255, 255, 64, 191, 191},  {255, 0, 128, 255, 254, 127}, {200, 100, 0, 255, 199, 100},
        {7, 7, 200, 200, 7, 7},       {255, 255, 255, 0, 255, 255},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Lerp8(c.s, c.d, c.l), c.lerp8) << c.s << " " << c.d << " " << c.l;
        EXPECT_EQ(Lerp16(c.s, c.d, c.a, c.l), c.lerp16) << c.s << " " << c.d << " " << c.a << " " << c.l;
    }
}

TEST(Kernels, ShadingRule) {
    struct Case {
        uint8_t d, v, expected;
    };
    const Case cases[] = {
        {200, 0, 0},   {200, 127, 200}, {200, 128, 200}, {0, 255, 253},  {200, 255, 254},
        {200, 64, 100}, {255, 126, 251}, {0, 129, 1},     {100, 192, 177}, {255, 255, 255},
    };
    for (const Case& c : cases) EXPECT_EQ(Shade(c.d, c.v), c.expected) << int(c.d) << " " << int(c.v);
}

// The fast kernels must give every byte the value of the plain rule, for every run length (so the
// vector body and the tail both run) and random content.
TEST(Kernels, FastKernelsMatchThePlainRule) {
    std::mt19937 random(1234);
    auto bytes = [&](size_t n) {
        std::vector<uint8_t> v(n);
        for (auto& b : v) b = static_cast<uint8_t>(random());
        // Plenty of the special values.
        for (size_t i = 0; i < n; i += 7) v[i] = (i / 7) % 2 ? 255 : (i / 7) % 3 ? 127 : 128;
        return v;
    };
    const std::vector<uint8_t> palette = bytes(1024);
    for (int32_t count : {1, 5, 15, 16, 17, 31, 32, 33, 100, 576}) {
        for (uint8_t level : {0, 1, 64, 126, 127, 128, 129, 254, 255}) {
            const std::vector<uint8_t> source = bytes(static_cast<size_t>(count));
            const std::vector<uint8_t> mask = bytes(static_cast<size_t>(count));
            const std::vector<uint8_t> dest = bytes(3 * static_cast<size_t>(count));
            const uint8_t colour[3] = {static_cast<uint8_t>(random()), 0, 255};
            auto fast = dest, plain = dest;

            ShadeSpan(count, source.data(), fast.data());
            reference::ShadeSpan(count, source.data(), plain.data());
            EXPECT_EQ(fast, plain) << "ShadeSpan " << count;

            fast = plain = dest;
            ShadeRun(level, 3 * count, fast.data());
            reference::ShadeRun(level, 3 * count, plain.data());
            EXPECT_EQ(fast, plain) << "ShadeRun " << count << " " << int(level);

            fast = plain = dest;
            ColorSpan(level, count, colour, mask.data(), fast.data());
            reference::ColorSpan(level, count, colour, mask.data(), plain.data());
            EXPECT_EQ(fast, plain) << "ColorSpan " << count << " " << int(level);

            fast = plain = dest;
            IndexedSpan(level, count, palette.data(), source.data(), fast.data());
            reference::IndexedSpan(level, count, palette.data(), source.data(), plain.data());
            EXPECT_EQ(fast, plain) << "IndexedSpan " << count << " " << int(level);

            fast = plain = dest;
            IndexedMaskedSpan(level, count, palette.data(), source.data(), mask.data(), fast.data());
            reference::IndexedMaskedSpan(level, count, palette.data(), source.data(), mask.data(), plain.data());
            EXPECT_EQ(fast, plain) << "IndexedMaskedSpan " << count << " " << int(level);
        }
    }
}

TEST(Kernels, PlainRuleExhaustiveForShadeAndBlends) {
    // The vector forms over every pair of byte and value.
    std::vector<uint8_t> dest(3 * 256), plain;
    std::vector<uint8_t> values(256);
    for (int v = 0; v < 256; ++v) values[static_cast<size_t>(v)] = static_cast<uint8_t>(v);
    const uint8_t colour[3] = {255, 0, 77};
    for (int d = 0; d < 256; ++d) {
        std::fill(dest.begin(), dest.end(), static_cast<uint8_t>(d));
        plain = dest;
        ShadeSpan(256, values.data(), dest.data());
        reference::ShadeSpan(256, values.data(), plain.data());
        ASSERT_EQ(dest, plain) << d;
        for (int level : {1, 100, 255}) {
            std::fill(dest.begin(), dest.end(), static_cast<uint8_t>(d));
            plain = dest;
            ColorSpan(static_cast<uint8_t>(level), 256, colour, values.data(), dest.data());
            reference::ColorSpan(static_cast<uint8_t>(level), 256, colour, values.data(), plain.data());
            ASSERT_EQ(dest, plain) << d << " " << level;
        }
    }
}
