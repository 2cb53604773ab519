/*
 * Supplies the bit window from a ByteSource through a 16 KiB buffer, taking little-endian 32-bit
 * words into the left-aligned 64-bit accumulator of the cursor. Inline paths in the header take
 * whole buffered words. Fill handles the rest: refilling the buffer, words split across reads, and
 * the end of the stream.
 */
#include "ace/BitReader.h"

#include "ace/Result.h"

namespace kuv::ace {

BitReader::BitReader(ByteSource& source)
    : source_(source), buffer_(std::make_unique_for_overwrite<uint8_t[]>(BufferBytes)) {
    hot_.at = hot_.end = buffer_.get();
}

bool BitReader::NextWord(uint32_t& word) {
    if (hot_.end - hot_.at >= 4) {
        const uint8_t* at = hot_.at;
        word = at[0] | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
        hot_.at += 4;
        return true;
    }
    // A word split between two reads of the source (parts of a split entry end at any byte).
    word = 0;
    unsigned got = 0;
    while (got < 4) {
        if (hot_.at == hot_.end) {
            hot_.at = buffer_.get();
            // The buffer is reloaded only once it is fully drained, so the bytes of a word split
            // between two reads are joined in order.
            hot_.end = hot_.at + source_.Read(std::span(buffer_.get(), BufferBytes));
            if (hot_.at == hot_.end) break;
        }
        word |= static_cast<uint32_t>(*hot_.at++) << (8 * got);
        ++got;
    }
    // A short last word still counts as read; its missing high bytes stay zero.
    return got > 0;
}

void BitReader::Fill() {
    // Stops once more than 32 bits are held, because another 32-bit word would no longer fit in 64
    // bits.
    while (!ended_ && hot_.count <= 32) {
        uint32_t word;
        if (!NextWord(word)) {
            ended_ = true;
            break;
        }
        // The word lands just below the held bits: with 5 bits held it is shifted by 27 and
        // occupies bits 58 down to 27.
        hot_.bits |= static_cast<uint64_t>(word) << (32 - hot_.count);
        hot_.count += 32;
        ++hot_.wordsRead;
    }
}

void BitReader::FillOrFail(unsigned count) {
    Fill();
    if (hot_.count < count) Fail(ErrorCode::DamagedData, "packed data ends too early");
}

BitCursor BitReader::Refilled(BitCursor cursor) {
    hot_ = cursor;
    Fill();
    return hot_;
}

} // namespace kuv::ace
