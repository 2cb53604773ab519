#pragma once
// A Huffman code built from code lengths with the format's own symbol order, decoded through one
// flat table of 2^maxLength entries.

#include "ace/BitReader.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kuv::ace {

class HuffmanDecoder {
public:
    static constexpr unsigned LargestMaxLength = 11;
    static constexpr size_t LargestAlphabet = 290;

    // Builds the code for the transmitted lengths (symbol i has lengths[i], 0 = unused; symbols
    // past lengths.size() are unused). Throws DamagedData for a length above maxLength or an
    // over-subscribed code.
    void Build(std::span<const uint8_t> lengths, unsigned maxLength);
    // Decodes one symbol; throws DamagedData where the code has no entry.
    unsigned Decode(BitReader& bits) const;

    // The sort of symbols by descending length that fixes the code values; exposed for writers
    // and tests. Returns the symbols in sorted order.
    static std::vector<uint16_t> SortedSymbols(std::span<const uint8_t> lengths);

private:
    std::vector<uint16_t> table_;   // symbol for every maxLength-bit prefix
    std::vector<uint8_t> lengths_;  // bits consumed per symbol
    unsigned maxLength_ = 0;
};

} // namespace kuv::ace
