#pragma once
// Reads the packed stream as 32-bit little-endian words, most significant bit first.
// Peeking past the end yields zero bits (the Huffman decoder looks ahead); consuming past the end
// means the stream is truncated or corrupt and throws DamagedData. A missing tail of the last
// word reads as zero bytes.

#include "ace/ByteSource.h"

#include <cstdint>
#include <memory>

namespace kuv::ace {

// The reading position: the unread bits and the buffered bytes after them. It is plain data so
// that a decoding loop can hold a copy in local variables, which the compiler keeps in registers
// (the loop's byte stores to its output could alias a reader's members, forcing a reload after
// every byte); the loop hands it back to its BitReader when it needs more input.
struct BitCursor {
    uint64_t bits = 0;   // unread bits, left-aligned; everything below them is zero
    unsigned count = 0;  // how many of the top bits of `bits` are real stream bits
    const uint8_t* at = nullptr; // the buffered bytes not yet taken into `bits`
    const uint8_t* end = nullptr;
    uint64_t wordsRead = 0; // words taken into `bits` (a short last word counts as one)

    // The next `n` (0..31) bits, first bit highest, without consuming them; zero past the end.
    uint32_t Peek(unsigned n) const {
        // Shifting by 63 and once more by 1 keeps n = 0 defined.
        return static_cast<uint32_t>((bits >> 1) >> (63 - n));
    }
    // Consumes `n` bits; the caller has checked that `count` holds them.
    void Drop(unsigned n) {
        bits <<= n;
        count -= n;
    }
    // Takes the next buffered word while at most 32 bits are held; false when the buffer lacks a
    // whole word (the reader then refills it from the source).
    bool TakeWord() {
        if (end - at < 4) return false;
        const uint32_t word = at[0] | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
        at += 4;
        bits |= static_cast<uint64_t>(word) << (32 - count);
        count += 32;
        ++wordsRead;
        return true;
    }
};

class BitReader {
public:
    static constexpr unsigned MaxBits = 31;

    explicit BitReader(ByteSource& source);

    // The next `count` (0..31) bits as a number, first bit highest, without consuming them.
    uint32_t Peek(unsigned count) {
        if (hot_.count < count) Refill();
        return hot_.Peek(count);
    }
    // Consumes `count` (0..31) bits.
    void Skip(unsigned count) {
        if (hot_.count < count) {
            Refill();
            if (hot_.count < count) FillOrFail(count);
        }
        hot_.Drop(count);
    }
    uint32_t Read(unsigned count) {
        uint32_t value = Peek(count);
        Skip(count);
        return value;
    }
    // How many bits have been consumed: the position in the packed stream, for failure reports.
    uint64_t ConsumedBits() const { return hot_.wordsRead * 32 - hot_.count; }

    // A copy of the position for a decoding loop, and taking it back (see BitCursor).
    BitCursor Cursor() const { return hot_; }
    void SetCursor(BitCursor cursor) { hot_ = cursor; }
    // The position after reading as many words as fit (at least 33 bits unless the stream ends).
    BitCursor Refilled(BitCursor cursor);

private:
    static constexpr size_t BufferBytes = 16384;

    // Takes the next word while the buffer holds one (the common case, inline); Fill does the rest.
    void Refill() {
        if (!hot_.TakeWord()) Fill();
    }

    void Fill();
    void FillOrFail(unsigned count);
    bool NextWord(uint32_t& word);

    ByteSource& source_;
    BitCursor hot_;
    bool ended_ = false;
    std::unique_ptr<uint8_t[]> buffer_;
};

} // namespace kuv::ace
