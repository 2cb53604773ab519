#include "ace/Lz77Stream.h"

#include "ace/CodeLengths.h"
#include "ace/Result.h"

namespace kuv::ace {
namespace {
constexpr unsigned MainAlphabet = 284;
constexpr unsigned LengthAlphabet = 256;
} // namespace

void Lz77Stream::ReadBlockHeader() {
    // An empty block would only announce another header; the loop still consumes bits each turn.
    while (symbolsLeft_ == 0) {
        ReadCode(bits_, Lz77MainCode, mainCode_);
        ReadCode(bits_, Lz77LengthCode, lengthCode_);
        symbolsLeft_ = bits_.Read(15);
    }
}

unsigned Lz77Stream::NextSymbol() {
    if (symbolsLeft_ == 0) ReadBlockHeader();
    --symbolsLeft_;
    const unsigned symbol = mainCode_.Decode(bits_);
    if (symbol >= MainAlphabet) Fail(ErrorCode::DamagedData, "main symbol out of range");
    return symbol;
}

Match Lz77Stream::ReadMatch(unsigned symbol) {
    uint32_t value;
    unsigned lengthBias;
    if (symbol < FirstDistanceSymbol) {
        const unsigned slot = symbol - FirstCachedSymbol;
        value = cache_[slot];
        for (unsigned k = slot; k > 0; --k) cache_[k] = cache_[k - 1];
        cache_[0] = value;
        lengthBias = slot < 2 ? 2 : 3;
        const unsigned lengthSymbol = lengthCode_.Decode(bits_);
        if (lengthSymbol >= LengthAlphabet) Fail(ErrorCode::DamagedData, "length symbol out of range");
        return {value + 1, lengthSymbol + lengthBias};
    }
    const unsigned distanceClass = symbol - FirstDistanceSymbol;
    if (distanceClass < 2)
        value = distanceClass;
    else
        value = (uint32_t{1} << (distanceClass - 1)) + bits_.Read(distanceClass - 1);
    const unsigned lengthSymbol = lengthCode_.Decode(bits_);
    if (lengthSymbol >= LengthAlphabet) Fail(ErrorCode::DamagedData, "length symbol out of range");
    for (unsigned k = 3; k > 0; --k) cache_[k] = cache_[k - 1];
    cache_[0] = value;
    lengthBias = value <= 255 ? 2 : value <= 8191 ? 3 : 4;
    return {value + 1, lengthSymbol + lengthBias};
}

} // namespace kuv::ace
