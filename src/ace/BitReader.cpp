#include "ace/BitReader.h"

#include "ace/Result.h"

namespace kuv::ace {

BitReader::BitReader(ByteSource& source)
    : source_(source), buffer_(std::make_unique_for_overwrite<uint8_t[]>(BufferBytes)) {}

bool BitReader::NextWord(uint32_t& word) {
    if (bufferSize_ - bufferPos_ >= 4) {
        const uint8_t* at = buffer_.get() + bufferPos_;
        word = at[0] | uint32_t{at[1]} << 8 | uint32_t{at[2]} << 16 | uint32_t{at[3]} << 24;
        bufferPos_ += 4;
        return true;
    }
    // A word split between two reads of the source (parts of a split entry end at any byte).
    word = 0;
    unsigned got = 0;
    while (got < 4) {
        if (bufferPos_ == bufferSize_) {
            bufferSize_ = source_.Read(std::span(buffer_.get(), BufferBytes));
            bufferPos_ = 0;
            if (bufferSize_ == 0) break;
        }
        word |= static_cast<uint32_t>(buffer_[bufferPos_++]) << (8 * got);
        ++got;
    }
    return got > 0;
}

void BitReader::Fill() {
    while (!ended_ && bitCount_ <= 32) {
        uint32_t word;
        if (!NextWord(word)) {
            ended_ = true;
            break;
        }
        bits_ |= static_cast<uint64_t>(word) << (32 - bitCount_);
        bitCount_ += 32;
        ++wordsRead_;
    }
}

void BitReader::FillOrFail(unsigned count) {
    Fill();
    if (bitCount_ < count) Fail(ErrorCode::DamagedData, "packed data ends too early");
}

} // namespace kuv::ace
