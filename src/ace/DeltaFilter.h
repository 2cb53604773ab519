// The DELTA mode filter of blocked (type 2) entries: byte planes, each delta coded.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kuv::ace {

// A block of `length` bytes made of `distance`-byte records (e.g. 16-bit stereo samples, or table
// rows) is stored as `distance` planes, one per byte of the record, and then delta coded with a
// running sum that carries over from block to block within the entry.
class DeltaFilter {
public:
    static constexpr uint32_t MaxBlockLength = (1u << 17) - 1;

    // A block layout the filter can undo: a non-zero distance that divides the length.
    static bool IsValidLayout(uint32_t distance, uint32_t length);

    // `stored` (the bytes as coded) -> original bytes. The planes are `stored.size() / distance`
    // bytes long, which must not be 0; when the length is no multiple of the distance, the bytes
    // after the last whole plane make a shorter one.
    void Decode(std::span<const uint8_t> stored, uint32_t distance, std::vector<uint8_t>& out);
    // original bytes -> bytes to code; layout must be valid.
    void Encode(std::span<const uint8_t> original, uint32_t distance, std::vector<uint8_t>& out);

private:
    uint8_t sum_ = 0;
    std::vector<uint8_t> summed_; // Decode's running sums, kept for the next block
};

} // namespace kuv::ace
