#pragma once
// Golomb-Rice numbers as the PIC mode uses them: k low bits, then a unary count of 2^k steps.

#include "ace/BitReader.h"

#include <cstdint>

namespace kuv::ace {

// Reads a number with parameter `k` (0..24). Throws DamagedData when it would exceed `limit`, so a
// long run of 1 bits cannot overflow anything.
uint32_t ReadRice(BitReader& bits, unsigned k, uint32_t limit);

// The signed form: 0, -1, 1, -2, 2, ... for 0, 1, 2, 3, 4, ...
inline int32_t SignedOfRice(uint32_t value) {
    return value % 2 == 0 ? static_cast<int32_t>(value >> 1) : -static_cast<int32_t>(value >> 1) - 1;
}
inline uint32_t RiceOfSigned(int32_t value) {
    return value >= 0 ? 2 * static_cast<uint32_t>(value) : 2 * static_cast<uint32_t>(-(value + 1)) + 1;
}

} // namespace kuv::ace
