/*
 * Reads one transmitted Huffman code: header fields, a pre-code over the values 0..RANGE, then
 * pre-coded values that are summed modulo RANGE and offset by LOW.
 */
#include "ace/CodeLengths.h"

#include "ace/Result.h"

#include <algorithm>
#include <array>

namespace kuv::ace {
namespace {
constexpr unsigned PreCodeMaxLength = 7;
}

void ReadCode(BitReader& bits, CodeShape shape, HuffmanDecoder& code) {
    // No more than transmissionLimit lengths are read, whatever the 9-bit field says.
    const unsigned count = std::min(bits.Read(9) + 1, shape.transmissionLimit);
    const unsigned low = bits.Read(4);
    const unsigned range = bits.Read(4);

    std::array<uint8_t, 16> preLengths{};
    for (unsigned i = 0; i <= range; ++i) preLengths[i] = static_cast<uint8_t>(bits.Read(3));
    HuffmanDecoder preCode;
    // Pre-symbols below RANGE are values; symbol RANGE itself is the run symbol.
    preCode.Build(std::span(preLengths.data(), range + 1), PreCodeMaxLength);

    std::array<uint8_t, HuffmanDecoder::LargestAlphabet> values{};
    unsigned filled = 0;
    while (filled < count) {
        const unsigned preSymbol = preCode.Decode(bits);
        if (preSymbol < range) {
            values[filled++] = static_cast<uint8_t>(preSymbol);
        } else {
            // A run repeats the previous value once the differences are summed up.
            const unsigned run = std::min(bits.Read(4) + 4, count - filled);
            std::fill_n(values.begin() + filled, run, uint8_t{0});
            filled += run;
        }
    }
    // Prefix sums modulo RANGE: with RANGE 5, the values 2, 0, 4 become 2, 2, 1. With RANGE 0,
    // every pre-symbol is a run and all values stay 0.
    if (range > 0)
        for (unsigned i = 1; i < count; ++i) values[i] = static_cast<uint8_t>((values[i] + values[i - 1]) % range);

    std::array<uint8_t, HuffmanDecoder::LargestAlphabet> lengths{};
    for (unsigned i = 0; i < count; ++i) {
        // Value 0 marks an unused symbol. Otherwise the length is value plus LOW: LOW 3 and value
        // 2 give 5.
        const unsigned length = values[i] == 0 ? 0 : values[i] + low;
        if (length > shape.maxLength) Fail(ErrorCode::DamagedData, "Huffman code length too large");
        lengths[i] = static_cast<uint8_t>(length);
    }
    code.Build(std::span(lengths.data(), count), shape.maxLength);
}

} // namespace kuv::ace
