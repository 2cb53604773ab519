#include "ace/BitReader.h"

#include "ace/Result.h"

namespace kuv::ace {

bool BitReader::NextWord(uint32_t& word) {
    word = 0;
    unsigned got = 0;
    while (got < 4) {
        if (bufferPos_ == bufferSize_) {
            bufferSize_ = source_.Read(buffer_);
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
    }
}

uint32_t BitReader::Peek(unsigned count) {
    if (count == 0) return 0;
    if (bitCount_ < count) Fill();
    return static_cast<uint32_t>(bits_ >> (64 - count));
}

void BitReader::Skip(unsigned count) {
    if (bitCount_ < count) Fill();
    if (bitCount_ < count) Fail(ErrorCode::DamagedData, "packed data ends too early");
    bits_ <<= count;
    bitCount_ -= count;
}

bool BitReader::AtEnd() {
    if (bitCount_ == 0) Fill();
    return bitCount_ == 0;
}

} // namespace kuv::ace
