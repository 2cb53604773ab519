#pragma once
// Transmits a Huffman code's lengths the way the decoder reads them: count, LOW, RANGE, a
// pre-code of 3-bit lengths, then delta-coded lengths with runs of repeats.
#include <cstdint>
#include <span>

#include "ace/BitWriter.h"
#include "ace/HuffmanEncoder.h"

namespace kuv::ace {

// `lengths` must hold 2..512 entries (the transmitted count, the last one normally non-zero),
// at least two of them non-zero and none above `maxBits` (<= 15). Writes the table and returns
// the encoder for the transmitted code.
HuffmanEncoder WriteCodeTable(BitWriter& out, std::span<const uint8_t> lengths, unsigned maxBits);

// The number of bits WriteCodeTable would write, for choosing between alternatives.
uint64_t CodeTableBits(std::span<const uint8_t> lengths);

} // namespace kuv::ace
