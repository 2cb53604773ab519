#pragma once
// Golomb-Rice numbers as the PIC mode uses them: k low bits, then a unary count of 2^k steps.

#include "ace/BitReader.h"

#include <bit>
#include <cstdint>

namespace kuv::ace {

// Reads a number with parameter `k` (0..24). Throws DamagedData when it would exceed `limit`, so a
// long run of 1 bits cannot overflow anything.
uint32_t ReadRiceSlowly(BitReader& bits, unsigned k, uint32_t limit);

// The same, inline for the common case of a number within the next 31 bits: one look ahead, one skip.
inline uint32_t ReadRice(BitReader& bits, unsigned k, uint32_t limit) {
    const uint32_t ahead = bits.Peek(BitReader::MaxBits);
    const unsigned unaryBits = BitReader::MaxBits - k;
    // The unary part's bits, left-aligned with a 0 below them so that countl_one stops there.
    const uint32_t unary = unaryBits == 0 ? 0 : (ahead << (k + 1));
    const auto ones = static_cast<unsigned>(std::countl_one(unary));
    if (ones >= unaryBits) return ReadRiceSlowly(bits, k, limit);
    const uint64_t value = (uint64_t{ahead >> unaryBits}) + (uint64_t{ones} << k);
    if (value > limit) return ReadRiceSlowly(bits, k, limit);
    bits.Skip(k + ones + 1);
    return static_cast<uint32_t>(value);
}

// The signed form: 0, -1, 1, -2, 2, ... for 0, 1, 2, 3, 4, ...
inline int32_t SignedOfRice(uint32_t value) {
    return value % 2 == 0 ? static_cast<int32_t>(value >> 1) : -static_cast<int32_t>(value >> 1) - 1;
}
inline uint32_t RiceOfSigned(int32_t value) {
    return value >= 0 ? 2 * static_cast<uint32_t>(value) : 2 * static_cast<uint32_t>(-(value + 1)) + 1;
}

} // namespace kuv::ace
