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

    explicit Lz77Stream(BitReader& bits) : bits_(bits) {}

    // The next main symbol (0..283), reading a new block header first when the block is used up.
    unsigned NextSymbol();
    // For a match symbol (256..282): reads its distance bits and length symbol and updates the
    // distance cache.
    Match ReadMatch(unsigned symbol);

    BitReader& bits() { return bits_; }

private:
    void ReadBlockHeader();

    BitReader& bits_;
    HuffmanDecoder mainCode_;
    HuffmanDecoder lengthCode_;
    unsigned symbolsLeft_ = 0;
    std::array<uint32_t, 4> cache_{}; // distance values (distance - 1), most recent first
};

} // namespace kuv::ace
