/*
 * Applies and undoes the DELTA filter. Encode gathers byte k of every record into plane k and then
 * stores each byte as its difference from the previous one; Decode sums the bytes back and
 * interleaves them again. sum_ carries over between calls, so the blocks of one entry must pass
 * through one object in order.
 */
#include "ace/DeltaFilter.h"

#include <cassert>

namespace kuv::ace {

bool DeltaFilter::IsValidLayout(uint32_t distance, uint32_t length) {
    return distance != 0 && length != 0 && length <= MaxBlockLength && length % distance == 0;
}

void DeltaFilter::Decode(std::span<const uint8_t> stored, uint32_t distance, std::vector<uint8_t>& out) {
    const auto length = static_cast<uint32_t>(stored.size());
    assert(distance != 0 && length / distance != 0);
    const uint32_t plane = length / distance;
    summed_.resize(length);
    uint8_t* const summed = summed_.data();
    uint8_t sum = sum_;
    // Sums wrap: with sum_ 10 and stored bytes 5, 250, the sums are 15 and 9.
    for (uint32_t i = 0; i < length; ++i) {
        sum = static_cast<uint8_t>(sum + stored[i]);
        summed[i] = sum;
    }
    sum_ = sum;
    // Byte j of every plane in turn, for j = 0 .. plane - 1.
    const size_t first = out.size();
    out.resize(first + length);
    uint8_t* to = out.data() + first;
    for (uint32_t j = 0; j < plane; ++j)
        for (uint32_t at = j; at < length; at += plane) *to++ = summed[at];
}

void DeltaFilter::Encode(std::span<const uint8_t> original, uint32_t distance, std::vector<uint8_t>& out) {
    const auto length = static_cast<uint32_t>(original.size());
    assert(IsValidLayout(distance, length));
    const uint32_t plane = length / distance;
    const size_t start = out.size();
    out.resize(start + length);
    for (uint32_t j = 0; j < plane; ++j)
        for (uint32_t k = 0; k < distance; ++k) out[start + k * plane + j] = original[j * distance + k];
    for (uint32_t i = 0; i < length; ++i) {
        const uint8_t value = out[start + i];
        out[start + i] = static_cast<uint8_t>(value - sum_);
        sum_ = value;
    }
}

} // namespace kuv::ace
