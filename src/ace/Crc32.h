#pragma once
// The ACE CRC-32: reflected polynomial 0xEDB88320, register starts at all ones, no final inversion.

#include <cstdint>
#include <span>

namespace kuv::ace {

class Crc32 {
public:
    static constexpr uint32_t Initial = 0xFFFFFFFFu;

    void Update(std::span<const uint8_t> bytes);
    uint32_t Value() const { return value_; }

    static uint32_t Of(std::span<const uint8_t> bytes);
    // The header check value: the low 16 bits of the CRC over the header bytes after HEAD_SIZE.
    static uint16_t HeaderCheck(std::span<const uint8_t> bytes) { return static_cast<uint16_t>(Of(bytes)); }

private:
    uint32_t value_ = Initial;
};

} // namespace kuv::ace
