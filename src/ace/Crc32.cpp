#include "ace/Crc32.h"

#include <zlib.h>

namespace kuv::ace {

// The ACE register is the bitwise NOT of the common CRC-32 register (same polynomial and bit
// order; the common one inverts on entry and on exit), so zlib's tuned routine computes it.
void Crc32::Update(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;
    value_ = ~static_cast<uint32_t>(crc32_z(~value_ & 0xFFFFFFFFul, bytes.data(), bytes.size()));
}

uint32_t Crc32::Of(std::span<const uint8_t> bytes) {
    Crc32 crc;
    crc.Update(bytes);
    return crc.Value();
}

} // namespace kuv::ace
