#pragma once
// Reads the packed stream as 32-bit little-endian words, most significant bit first.
// Peeking past the end yields zero bits (the Huffman decoder looks ahead); consuming past the end
// means the stream is truncated or corrupt and throws DamagedData. A missing tail of the last
// word reads as zero bytes.

#include "ace/ByteSource.h"

#include <array>
#include <cstdint>

namespace kuv::ace {

class BitReader {
public:
    static constexpr unsigned MaxBits = 31;

    explicit BitReader(ByteSource& source) : source_(source) {}

    // The next `count` (0..31) bits as a number, first bit highest, without consuming them.
    uint32_t Peek(unsigned count);
    // Consumes `count` (0..31) bits.
    void Skip(unsigned count);
    uint32_t Read(unsigned count) {
        uint32_t value = Peek(count);
        Skip(count);
        return value;
    }
    // True once every bit of the stream has been consumed.
    bool AtEnd();

private:
    void Fill();
    bool NextWord(uint32_t& word);

    ByteSource& source_;
    uint64_t bits_ = 0;      // unread bits, left-aligned; everything below them is zero
    unsigned bitCount_ = 0;  // how many of the top bits of bits_ are real stream bits
    bool ended_ = false;
    std::array<uint8_t, 4096> buffer_{};
    size_t bufferPos_ = 0;
    size_t bufferSize_ = 0;
};

} // namespace kuv::ace
