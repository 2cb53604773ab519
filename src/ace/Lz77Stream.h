#pragma once
// The LZ77 symbol layer shared by COMP_TYPE 1 and 2: blocks of a main code, a length code and a
// symbol count, read lazily; explicit and cached distances; match lengths.

#include "ace/BitReader.h"
#include "ace/HuffmanDecoder.h"

#include <array>
#include <cstdint>

namespace kuv::ace {

struct Match {
    uint32_t distance; // bytes back, 1 = the last byte
    uint32_t length;
};

class Lz77Stream {
public:
    static constexpr unsigned FirstCachedSymbol = 256;
    static constexpr unsigned FirstDistanceSymbol = 260;
    static constexpr unsigned LastDistanceSymbol = 282;
    static constexpr unsigned ModeSymbol = 283;
    static constexpr unsigned LongestMatch = 259;

    explicit Lz77Stream(BitReader& bits) : bits_(bits) {}

    // The next main symbol (0..283), reading a new block header first when the block is used up.
    unsigned NextSymbol() {
        if (symbolsLeft_ == 0) ReadBlockHeader();
        --symbolsLeft_;
        const unsigned symbol = mainCode_.Decode(bits_);
        if (symbol > ModeSymbol) OutOfRange("main symbol out of range");
        return symbol;
    }
    // For a match symbol (256..282): reads its distance bits and length symbol and updates the
    // distance cache.
    Match ReadMatch(unsigned symbol) {
        uint32_t value;
        unsigned lengthBias;
        if (symbol < FirstDistanceSymbol) {
            const unsigned slot = symbol - FirstCachedSymbol;
            value = cache_[slot];
            for (unsigned k = slot; k > 0; --k) cache_[k] = cache_[k - 1];
            lengthBias = slot < 2 ? 2 : 3;
        } else {
            const unsigned distanceClass = symbol - FirstDistanceSymbol;
            value = distanceClass < 2 ? distanceClass
                                      : (uint32_t{1} << (distanceClass - 1)) + bits_.Read(distanceClass - 1);
            for (unsigned k = 3; k > 0; --k) cache_[k] = cache_[k - 1];
            lengthBias = value <= 255 ? 2 : value <= 8191 ? 3 : 4;
        }
        cache_[0] = value;
        const unsigned lengthSymbol = lengthCode_.Decode(bits_);
        if (lengthSymbol > 255) OutOfRange("length symbol out of range");
        return {value + 1, lengthSymbol + lengthBias};
    }

    BitReader& Bits() { return bits_; }

private:
    void ReadBlockHeader();
    [[noreturn]] static void OutOfRange(const char* what);

    BitReader& bits_;
    HuffmanDecoder mainCode_;
    HuffmanDecoder lengthCode_;
    unsigned symbolsLeft_ = 0;
    std::array<uint32_t, 4> cache_{}; // distance values (distance - 1), most recent first
};

} // namespace kuv::ace
