#include "ace/Crc32.h"

#include <libdeflate.h>

namespace kuv::ace {

// The ACE register is the bitwise NOT of the common CRC-32 register (same polynomial and bit
// order; the common one inverts on entry and on exit), so libdeflate's routine computes it, with
// carry-less multiplication where the processor has it.
void Crc32::Update(std::span<const uint8_t> bytes) {
    if (bytes.empty()) return;
    value_ = ~static_cast<uint32_t>(libdeflate_crc32(~value_, bytes.data(), bytes.size()));
}

uint32_t Crc32::Of(std::span<const uint8_t> bytes) {
    Crc32 crc;
    crc.Update(bytes);
    return crc.Value();
}

} // namespace kuv::ace
