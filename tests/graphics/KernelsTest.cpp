#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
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

// ---------------------------------------------------------------------------------------------
// Every vector implementation this processor runs must give every byte the value of the plain
// kernels.

namespace graphics {
void PrintTo(const TKernelSet& set, std::ostream* out) { *out << set.Name; }
} // namespace graphics

namespace {

std::string SetName(const testing::TestParamInfo<TKernelSet>& info) { return info.param.Name; }

// Random bytes in runs of random length, many of them runs of one of the values the rules treat
// apart (0, 126, 127, 128, 255), long enough to fill whole vector steps.
std::vector<uint8_t> BytesWithRuns(std::mt19937& random, size_t n) {
    static constexpr uint8_t Special[] = {0, 126, 127, 128, 255};
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n;) {
        const size_t run = std::min<size_t>(n - i, 1 + random() % 48);
        const unsigned kind = random() % 8;
        for (size_t k = 0; k < run; ++k, ++i)
            bytes[i] = static_cast<uint8_t>(kind < 5 ? Special[kind] : random());
    }
    return bytes;
}

// Coverage for a run starting at byte `at`: in every 96 pixels one vector step covers nothing, one
// covers everything and one is mixed, since the kernels treat such steps apart.
std::vector<uint8_t> MaskWithWholeSteps(std::mt19937& random, size_t at, size_t n) {
    std::vector<uint8_t> mask = BytesWithRuns(random, at + n);
    for (size_t i = 0; i < n; ++i) {
        if (i % 96 < 32) mask[at + i] = 0;
        else if (i % 96 < 64) mask[at + i] = 255;
    }
    return mask;
}

std::vector<uint8_t> Ramp() {
    std::vector<uint8_t> values(256);
    for (int v = 0; v < 256; ++v) values[static_cast<size_t>(v)] = static_cast<uint8_t>(v);
    return values;
}

class KernelSet : public testing::TestWithParam<TKernelSet> {};

} // namespace

// Runs that end inside a step, start at any byte offset and meet every level.
TEST_P(KernelSet, MatchesThePlainKernelsOnEveryLevelAndLength) {
    const TKernelSet& set = GetParam();
    std::mt19937 random(1234);
    const std::vector<uint8_t> palette = BytesWithRuns(random, 1024);
    for (int32_t count : {1, 2, 3, 5, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 79, 97, 576, 577}) {
        const auto n = static_cast<size_t>(count);
        // Offsets into larger buffers so the runs start unaligned, each by a different amount.
        const size_t sourceAt = random() % 32, maskAt = random() % 32, destAt = random() % 32;
        const std::vector<uint8_t> source = BytesWithRuns(random, sourceAt + n);
        const std::vector<uint8_t> mask = MaskWithWholeSteps(random, maskAt, n);
        const std::vector<uint8_t> dest = BytesWithRuns(random, destAt + 3 * n);
        const uint8_t colour[3] = {static_cast<uint8_t>(random()), 0, 255};
        const uint8_t* s = source.data() + sourceAt;
        const uint8_t* m = mask.data() + maskAt;
        for (int l = 0; l < 256; ++l) {
            const auto level = static_cast<uint8_t>(l);
            const std::string where = std::to_string(count) + " pixels, level " + std::to_string(l);
            auto fast = dest, plain = dest;
            set.ShadeRun(level, 3 * count, fast.data() + destAt);
            reference::ShadeRun(level, 3 * count, plain.data() + destAt);
            ASSERT_EQ(fast, plain) << "ShadeRun, " << where;

            fast = plain = dest;
            set.ColorSpan(level, count, colour, m, fast.data() + destAt);
            reference::ColorSpan(level, count, colour, m, plain.data() + destAt);
            ASSERT_EQ(fast, plain) << "ColorSpan, " << where;

            fast = plain = dest;
            set.IndexedSpan(level, count, palette.data(), s, fast.data() + destAt);
            reference::IndexedSpan(level, count, palette.data(), s, plain.data() + destAt);
            ASSERT_EQ(fast, plain) << "IndexedSpan, " << where;

            fast = plain = dest;
            set.IndexedMaskedSpan(level, count, palette.data(), s, m, fast.data() + destAt);
            reference::IndexedMaskedSpan(level, count, palette.data(), s, m, plain.data() + destAt);
            ASSERT_EQ(fast, plain) << "IndexedMaskedSpan, " << where;
        }
        auto fast = dest, plain = dest;
        set.ShadeSpan(count, s, fast.data() + destAt);
        reference::ShadeSpan(count, s, plain.data() + destAt);
        ASSERT_EQ(fast, plain) << "ShadeSpan, " << count << " pixels";
    }
}

// Every surface byte against every channel value, coverage and palette byte, at the levels where
// the arithmetic changes course (0, 1, the middle, 254, 255) and a few between.
TEST_P(KernelSet, MatchesThePlainKernelsOnEveryByte) {
    const TKernelSet& set = GetParam();
    const std::vector<uint8_t> values = Ramp();
    // Palette entry i is (i, 255 - i, 7i): across the ramp each channel meets every byte value.
    std::vector<uint8_t> palette(1024);
    for (size_t i = 0; i < 256; ++i) {
        palette[4 * i] = static_cast<uint8_t>(i);
        palette[4 * i + 1] = static_cast<uint8_t>(255 - i);
        palette[4 * i + 2] = static_cast<uint8_t>(7 * i);
        palette[4 * i + 3] = 0xA5; // the reserved byte never reaches the surface
    }
    const uint8_t colour[3] = {255, 0, 77};
    for (int d = 0; d < 256; ++d) {
        const std::vector<uint8_t> dest(3 * 256, static_cast<uint8_t>(d));
        auto fast = dest, plain = dest;
        set.ShadeSpan(256, values.data(), fast.data());
        reference::ShadeSpan(256, values.data(), plain.data());
        ASSERT_EQ(fast, plain) << "ShadeSpan over " << d;
        for (int v = 0; v < 256; ++v) {
            fast = plain = dest;
            set.ShadeRun(static_cast<uint8_t>(v), 256, fast.data());
            reference::ShadeRun(static_cast<uint8_t>(v), 256, plain.data());
            ASSERT_EQ(fast, plain) << "ShadeRun " << v << " over " << d;
        }
        for (int l : {0, 1, 2, 64, 127, 128, 129, 200, 254, 255}) {
            const auto level = static_cast<uint8_t>(l);
            fast = plain = dest;
            set.ColorSpan(level, 256, colour, values.data(), fast.data());
            reference::ColorSpan(level, 256, colour, values.data(), plain.data());
            ASSERT_EQ(fast, plain) << "ColorSpan over " << d << ", level " << l;

            fast = plain = dest;
            set.IndexedSpan(level, 256, palette.data(), values.data(), fast.data());
            reference::IndexedSpan(level, 256, palette.data(), values.data(), plain.data());
            ASSERT_EQ(fast, plain) << "IndexedSpan over " << d << ", level " << l;

            // Every coverage against every palette byte: the mask runs against the picture reversed.
            std::vector<uint8_t> picture(values.rbegin(), values.rend());
            for (int turn = 0; turn < 256; turn += 51) {
                std::rotate(picture.begin(), picture.begin() + 51, picture.end());
                fast = plain = dest;
                set.IndexedMaskedSpan(level, 256, palette.data(), picture.data(), values.data(), fast.data());
                reference::IndexedMaskedSpan(level, 256, palette.data(), picture.data(), values.data(),
                                             plain.data());
                ASSERT_EQ(fast, plain) << "IndexedMaskedSpan over " << d << ", level " << l;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Vector, KernelSet, testing::ValuesIn(VectorKernelSets().begin(), VectorKernelSets().end()),
                         SetName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(KernelSet);

TEST(Kernels, EveryInstructionSetOfThisProcessorIsTested) {
    auto has = [](std::string_view name) {
        const auto sets = VectorKernelSets();
        return std::any_of(sets.begin(), sets.end(), [&](const TKernelSet& s) { return s.Name == name; });
    };
#if defined(__SSE2__)
    EXPECT_TRUE(has("sse2"));
#endif
#if defined(__x86_64__) || defined(__i386__)
    if (!__builtin_cpu_supports("avx2")) GTEST_SKIP() << "this processor lacks AVX2: its kernels go untested here";
    EXPECT_TRUE(has("avx2"));
#else
    GTEST_SKIP() << "no vector kernels on this architecture: the plain kernels run";
#endif
}
