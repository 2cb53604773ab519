#pragma once
// Optimal length-limited Huffman code lengths from symbol frequencies (package-merge).
#include <cstdint>
#include <span>
#include <vector>

namespace kuv::ace {

// Returns one length per symbol: 0 for symbols of frequency 0, otherwise 1..maxBits, forming a
// complete prefix code. When fewer than two symbols occur, unused symbols are added with length 1
// so that every code has at least two codes (readers handle one-symbol codes inconsistently).
// Needs at least two symbols and 2^maxBits >= the number of symbols.
std::vector<uint8_t> BuildLimitedLengths(std::span<const uint32_t> frequencies, unsigned maxBits);

} // namespace kuv::ace
