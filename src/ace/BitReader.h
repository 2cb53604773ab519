#pragma once
// Reads the packed stream as 32-bit little-endian words, most significant bit first.
// Peeking past the end yields zero bits (the Huffman decoder looks ahead); consuming past the end
// means the stream is truncated or corrupt and throws DamagedData. A missing tail of the last
// word reads as zero bytes.

#include "ace/ByteSource.h"

#include <cstdint>
#include <memory>

namespace kuv::ace {

class BitReader {
public:
    static constexpr unsigned MaxBits = 31;

    explicit BitReader(ByteSource& source);

    // The next `count` (0..31) bits as a number, first bit highest, without consuming them.
    uint32_t Peek(unsigned count) {
        if (bitCount_ < count) Refill();
        // Shifting by 63 and once more by 1 keeps count 0 defined.
        return static_cast<uint32_t>((bits_ >> 1) >> (63 - count));
    }
    // Consumes `count` (0..31) bits.
    void Skip(unsigned count) {
        if (bitCount_ < count) {
            Refill();
            if (bitCount_ < count) FillOrFail(count);
        }
        bits_ <<= count;
        bitCount_ -= count;
    }
    uint32_t Read(unsigned count) {
        uint32_t value = Peek(count);
        Skip(count);
        return value;
    }
    // How many bits have been consumed: the position in the packed stream, for failure reports.
    uint64_t ConsumedBits() const { return wordsRead_ * 32 - bitCount_; }

private:
    static constexpr size_t BufferBytes = 16384;

    // Takes the next word while the buffer holds one (the common case, inline); Fill does the rest.
    void Refill() {
        if (bufferSize_ - bufferPos_ < 4) return Fill();
        const uint8_t* at = buffer_.get() + bufferPos_;
        const uint32_t word = at[0] | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
        bufferPos_ += 4;
        bits_ |= static_cast<uint64_t>(word) << (32 - bitCount_);
        bitCount_ += 32;
        ++wordsRead_;
    }

    void Fill();
    void FillOrFail(unsigned count);
    bool NextWord(uint32_t& word);

    ByteSource& source_;
    uint64_t bits_ = 0;     // unread bits, left-aligned; everything below them is zero
    unsigned bitCount_ = 0; // how many of the top bits of bits_ are real stream bits
    bool ended_ = false;
    uint64_t wordsRead_ = 0; // words taken into bits_ (a short last word counts as one)
    std::unique_ptr<uint8_t[]> buffer_;
    size_t bufferPos_ = 0;
    size_t bufferSize_ = 0;
};

} // namespace kuv::ace
