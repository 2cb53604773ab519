#pragma once
// Writes the packed bit stream of compressed entries: 32-bit little-endian words, each filled
// from its most significant bit down. The reverse of the reader's bit order.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kuv::ace {

class BitWriter {
public:
    // Appends the low `count` bits of `value`, most significant first. count <= 32.
    void Write(uint32_t value, unsigned count) {
        if (count == 0) return;
        accumulator_ = (accumulator_ << count) | (value & (count == 32 ? 0xFFFFFFFFu : ((1u << count) - 1)));
        pending_ += count;
        if (pending_ >= 32) EmitWord();
    }

    // Pads with zero bits to the next 32-bit boundary (every packed stream ends this way).
    void PadToWord() {
        if (pending_ != 0) Write(0, 32 - pending_);
    }

    // Bits written so far, including those not yet in a whole word.
    uint64_t BitCount() const { return bytes_.size() * 8 + pending_ + flushedBytes_ * 8; }

    // Whole words written so far; the caller drains them to keep memory small.
    const std::vector<uint8_t>& Bytes() const { return bytes_; }
    void ClearBytes() {
        flushedBytes_ += bytes_.size();
        bytes_.clear();
    }

private:
    void EmitWord() {
        pending_ -= 32;
        auto word = static_cast<uint32_t>(accumulator_ >> pending_);
        bytes_.push_back(static_cast<uint8_t>(word));
        bytes_.push_back(static_cast<uint8_t>(word >> 8));
        bytes_.push_back(static_cast<uint8_t>(word >> 16));
        bytes_.push_back(static_cast<uint8_t>(word >> 24));
    }

    uint64_t accumulator_ = 0; // the low pending_ bits are pending, oldest highest
    unsigned pending_ = 0;
    std::vector<uint8_t> bytes_;
    uint64_t flushedBytes_ = 0;
};

} // namespace kuv::ace
