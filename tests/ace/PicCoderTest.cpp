/*
 * Checks PicCoder, which rebuilds a row buffer of width plus planes bytes. It asks one callback
 * for a filter variant per plane and another for each column's prediction error, passing it the
 * Rice parameter, prediction, column and variant. An encoder pass keeps the row, and a decoder
 * replaying the same variants and errors rebuilds it.
 */
#include "ace/PicCoder.h"

#include <gtest/gtest.h>

#include <random>

namespace kuv::ace {
namespace {

using Bytes = std::vector<uint8_t>;

TEST(PicCoder, FirstRowErrorsAreTheBytesThemselves) {
    PicCoder coder(2, 1);
    Bytes row(3);
    std::vector<unsigned> riceBits;
    const std::vector<int32_t> errors = {5, -2};
    size_t next = 0;
    coder.CodeRow(
        row, [](uint32_t) { return 0u; },
        [&](unsigned k, uint8_t prediction, uint32_t, unsigned) {
            riceBits.push_back(k);
            EXPECT_EQ(prediction, 0);
            return errors[next++];
        });
    // With prediction 0 on the first row each byte is its error modulo 256: 5 stays 5 and -2
    // becomes 254.
    EXPECT_EQ(row[0], 5);
    EXPECT_EQ(row[1], 254);
    // Fresh contexts: average 4 over 1 use -> 3 bits.
    EXPECT_EQ(riceBits, (std::vector<unsigned>{3, 3}));
}

TEST(PicCoder, ErrorsChosenByEncoderRebuildEveryVariant) {
    std::mt19937 random(5);
    // 113 columns is not a multiple of the 3 planes, so each row ends on a partial group.
    const uint32_t width = 3 * 37 + 2, planes = 3;
    PicCoder encoder(width, planes), decoder(width, planes);
    for (int y = 0; y < 20; ++y) {
        Bytes original(width + planes);
        for (uint32_t x = 0; x < width; ++x)
            original[x] = static_cast<uint8_t>(x * 3 + y * 5 + (x % planes) * 40 + random() % 9);
        Bytes row = original;
        std::vector<int32_t> errors;
        std::vector<unsigned> variants;
        encoder.CodeRow(
            row,
            [&](uint32_t plane) {
                // The variant cycles with plane and row, and every choice is recorded so the
                // decoder can replay them in the same order.
                variants.push_back((plane + y) % PicCoder::Variants);
                return variants.back();
            },
            [&](unsigned, uint8_t prediction, uint32_t column, unsigned variant) {
                const uint8_t wanted =
                    PicCoder::Unfilter(variant, row[column], column == 0 ? 0 : row[column - 1]);
                // Cutting wanted minus prediction to a signed byte means prediction plus error
                // modulo 256 gives back the wanted byte.
                errors.push_back(static_cast<int8_t>(wanted - prediction));
                return errors.back();
            });
        ASSERT_EQ(row, original);
        Bytes decoded(width + planes);
        size_t nextError = 0, nextVariant = 0;
        decoder.CodeRow(
            decoded, [&](uint32_t) { return variants[nextVariant++]; },
            [&](unsigned, uint8_t, uint32_t, unsigned) { return errors[nextError++]; });
        ASSERT_EQ(nextError, errors.size());
        // The trailing planes bytes of the buffer are not compared.
        ASSERT_EQ(Bytes(decoded.begin(), decoded.begin() + width), Bytes(original.begin(), original.begin() + width));
    }
}

TEST(PicCoder, GeometryLimits) {
    EXPECT_TRUE(PicCoder::IsValidGeometry(3 * 640, 3));
    EXPECT_FALSE(PicCoder::IsValidGeometry(0, 3));
    EXPECT_FALSE(PicCoder::IsValidGeometry(640, 0));
    EXPECT_FALSE(PicCoder::IsValidGeometry(PicCoder::MaxRowBytes, 1));
}

} // namespace
} // namespace kuv::ace
