#include "ace/HuffmanEncoder.h"

#include <cassert>

#include "ace/HuffmanDecoder.h"

namespace kuv::ace {

HuffmanEncoder::HuffmanEncoder(std::span<const uint8_t> lengths, unsigned maxBits)
    : lengths_(lengths.begin(), lengths.end()), codes_(lengths.size(), 0) {
    const std::vector<uint16_t> order = HuffmanDecoder::SortedSymbols(lengths);
    // The decoder fills its table from the shortest code to the longest, walking the sorted
    // order backwards; a symbol's code is the table position of its first slot, shifted down.
    uint32_t start = 0;
    for (size_t k = order.size(); k-- > 0;) {
        const unsigned symbol = order[k];
        const unsigned length = lengths_[symbol];
        if (length == 0) continue;
        assert(length <= maxBits);
        codes_[symbol] = static_cast<uint16_t>(start >> (maxBits - length));
        start += 1u << (maxBits - length);
    }
    assert(start <= (1u << maxBits));
}

} // namespace kuv::ace
