#pragma once
// The encoding side of a Huffman code: code values assigned from code lengths in the order the
// decoder's table implies (the format's sort of equal lengths, not plain symbol order).
#include <cstdint>
#include <span>
#include <vector>

#include "ace/BitWriter.h"

namespace kuv::ace {

class HuffmanEncoder {
public:
    HuffmanEncoder() = default;
    // `lengths` are the transmitted lengths (their count matters for the code order); the code
    // must not be over-subscribed for `maxBits`, and every length must be <= maxBits.
    HuffmanEncoder(std::span<const uint8_t> lengths, unsigned maxBits);

    void Write(BitWriter& out, unsigned symbol) const { out.Write(codes_[symbol], lengths_[symbol]); }
    unsigned Length(unsigned symbol) const { return symbol < lengths_.size() ? lengths_[symbol] : 0; }
    uint16_t Code(unsigned symbol) const { return codes_[symbol]; }

private:
    std::vector<uint8_t> lengths_;
    std::vector<uint16_t> codes_;
};

} // namespace kuv::ace
