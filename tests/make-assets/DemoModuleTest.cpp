/*
 * Checks the demo module built by demo::ComposeDemoModule and written by xm::WriteXm. libopenmpt
 * must load it without log messages, with the expected duration and counts. Played looped it must
 * stay audible every second without clipping. The copy kept in resources must equal the composer's
 * output byte for byte.
 */
#include "DemoModule.h"
#include "OpenmptModule.h"
#include "XmWriter.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Same rate as OpenmptModule::Render uses, so a frame index is second * Rate.
constexpr std::size_t Rate = 44100;

std::vector<std::byte> DemoBytes() {
    return xm::WriteXm(demo::ComposeDemoModule());
}

TEST(DemoModule, LoadsAsAThirtyToSixtySecondXm) {
    OpenmptModule loaded(DemoBytes());
    ASSERT_TRUE(loaded.Loaded());
    // Google Test only evaluates the streamed message when the check fails, so front() is only
    // read when the log has an entry.
    EXPECT_TRUE(loaded.Log().empty()) << loaded.Log().front();
    openmpt_module* mod = loaded.Get();
    EXPECT_EQ(loaded.Metadata("type"), "xm");
    const double seconds = openmpt_module_get_duration_seconds(mod);
    EXPECT_GE(seconds, 30.0);
    EXPECT_LE(seconds, 60.0);
    EXPECT_EQ(openmpt_module_get_num_patterns(mod), 4);
    EXPECT_EQ(openmpt_module_get_num_orders(mod), 6);
    EXPECT_EQ(openmpt_module_get_num_instruments(mod), 6);
    EXPECT_EQ(openmpt_module_get_num_samples(mod), 6);
    EXPECT_EQ(openmpt_module_get_num_channels(mod), 8);
}

// Played looped past its end, every second of the music is clearly audible, and nothing clips.
TEST(DemoModule, SoundsThroughoutAndAcrossTheLoop) {
    OpenmptModule loaded(DemoBytes());
    ASSERT_TRUE(loaded.Loaded());
    // A repeat count of -1 keeps the song looping, so rendering four seconds past one pass crosses
    // the loop point.
    openmpt_module_set_repeat_count(loaded.Get(), -1);
    const double seconds = openmpt_module_get_duration_seconds(loaded.Get()) + 4;
    const std::vector<int16_t> samples = loaded.Render(seconds);
    // Render returns less when the song ends, so a full-length result shows playback went on past
    // the end.
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(seconds * Rate) * 2);
    // Skips the last, partial second, so each window of Rate frames lies inside the rendered
    // samples.
    for (std::size_t second = 0; second + 1 < static_cast<std::size_t>(seconds); ++second) {
        EXPECT_GT(Rms(samples, second * Rate, Rate), 1000.0) << "second " << second;
    }
    const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
    EXPECT_GT(*low, -32000);
    EXPECT_LT(*high, 32000);
}

// resources/release/kuv.xm is what the composer writes, byte for byte, and stays small.
TEST(DemoModule, CommittedFileIsTheComposersOutput) {
    // KUV_SOURCE_DIR must be a string literal, which is joined with the relative path at compile
    // time.
    std::ifstream file(KUV_SOURCE_DIR "/resources/release/kuv.xm", std::ios::binary);
    ASSERT_TRUE(file) << "resources/release/kuv.xm is missing";
    const std::vector<char> committed((std::istreambuf_iterator<char>(file)),
                                      std::istreambuf_iterator<char>());
    const std::vector<std::byte> composed = DemoBytes();
    // The composed file must stay under 300 KiB.
    EXPECT_LT(composed.size(), 300u * 1024);
    ASSERT_EQ(committed.size(), composed.size()) << "regenerate it with compose-module";
    EXPECT_TRUE(std::equal(composed.begin(), composed.end(), committed.begin(), [](std::byte a, char b) {
        return a == static_cast<std::byte>(b);
    })) << "regenerate it with compose-module";
}

} // namespace
