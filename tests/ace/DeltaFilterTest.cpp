/*
 * Checks the delta filter: Decode sums each plane with a running total that carries across planes
 * and blocks, then interleaves the planes onto the output. Layouts need a nonzero distance
 * dividing a nonzero block length of at most MaxBlockLength. Separate Encode and Decode objects
 * must restore random blocks.
 */
#include "ace/DeltaFilter.h"

#include <gtest/gtest.h>

#include <random>

namespace kuv::ace {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(DeltaFilter, SumsAndReinterleavesPlanes) {
    DeltaFilter filter;
    Bytes out;
    // Two planes of three bytes: plane 0 sums to 1 2 3, plane 1 continues the sum to 13 14 15.
    filter.Decode(Bytes{1, 1, 1, 10, 1, 1}, 2, out);
    EXPECT_EQ(out, (Bytes{1, 13, 2, 14, 3, 15}));
    // The running sum carries into the next block.
    filter.Decode(Bytes{1, 0}, 1, out);
    EXPECT_EQ(out, (Bytes{1, 13, 2, 14, 3, 15, 16, 16}));
}

TEST(DeltaFilter, RejectsLayoutsThatDoNotSplitIntoPlanes) {
    EXPECT_TRUE(DeltaFilter::IsValidLayout(4, 2048));
    EXPECT_TRUE(DeltaFilter::IsValidLayout(1, DeltaFilter::MaxBlockLength));
    EXPECT_FALSE(DeltaFilter::IsValidLayout(0, 16));
    EXPECT_FALSE(DeltaFilter::IsValidLayout(3, 16));
    EXPECT_FALSE(DeltaFilter::IsValidLayout(4, 0));
    EXPECT_FALSE(DeltaFilter::IsValidLayout(1, DeltaFilter::MaxBlockLength + 1));
}

TEST(DeltaFilter, EncodeThenDecodeRestoresBlocks) {
    std::mt19937 random(3);
    DeltaFilter encoder, decoder;
    Bytes original, coded, decoded;
    for (uint32_t distance : {1u, 2u, 3u, 4u, 255u}) {
        Bytes block(distance * 40);
        for (auto& byte : block) byte = static_cast<uint8_t>(random());
        original.insert(original.end(), block.begin(), block.end());
        const size_t start = coded.size();
        encoder.Encode(block, distance, coded);
        // Only the newly coded bytes are decoded, so both objects carry their running sums across
        // all five blocks.
        decoder.Decode(std::span(coded).subspan(start), distance, decoded);
    }
    EXPECT_EQ(decoded, original);
}

} // namespace
} // namespace kuv::ace
