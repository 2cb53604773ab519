#include "ace/HuffmanDecoder.h"

#include "ace/Result.h"

#include <algorithm>
#include <utility>

namespace kuv::ace {
namespace {

// The in-place descending sort whose handling of equal keys is part of the format. Indices are
// signed because j may step below lo. Plain pointers, so that the exchanges' byte stores do not
// make the compiler reload a vector's data after each one.
void SortDescending(uint8_t* keys, uint16_t* symbols, int lo, int hi) {
    auto exchange = [&](int a, int b) {
        std::swap(keys[a], keys[b]);
        std::swap(symbols[a], symbols[b]);
    };
    int i = lo;
    int j = hi;
    const uint8_t pivot = keys[hi];
    do {
        while (keys[i] > pivot) ++i;
        while (keys[j] < pivot) --j;
        if (i <= j) {
            exchange(i, j);
            ++i;
            --j;
        }
    } while (i < j);
    if (lo < j) {
        if (lo < j - 1)
            SortDescending(keys, symbols, lo, j);
        else if (keys[lo] < keys[j])
            exchange(lo, j);
    }
    if (i < hi) {
        if (i < hi - 1)
            SortDescending(keys, symbols, i, hi);
        else if (keys[i] < keys[hi])
            exchange(i, hi);
    }
}

void Sort(std::span<const uint8_t> lengths, std::vector<uint8_t>& keys, std::vector<uint16_t>& symbols) {
    keys.assign(lengths.begin(), lengths.end());
    symbols.resize(lengths.size());
    for (size_t i = 0; i < symbols.size(); ++i) symbols[i] = static_cast<uint16_t>(i);
    if (!keys.empty()) SortDescending(keys.data(), symbols.data(), 0, static_cast<int>(keys.size()) - 1);
}

} // namespace

std::vector<uint16_t> HuffmanDecoder::SortedSymbols(std::span<const uint8_t> lengths) {
    std::vector<uint8_t> keys;
    std::vector<uint16_t> symbols;
    Sort(lengths, keys, symbols);
    return symbols;
}

void HuffmanDecoder::Build(std::span<const uint8_t> lengths, unsigned maxLength) {
    if (lengths.empty() || lengths.size() > LargestAlphabet || maxLength == 0 || maxLength > LargestMaxLength)
        Fail(ErrorCode::DamagedData, "invalid Huffman code description");
    maxLength_ = maxLength;
    std::vector<uint8_t> keys;
    std::vector<uint16_t> symbols;
    Sort(lengths, keys, symbols);

    size_t used = 0;
    while (used < keys.size() && keys[used] > 0) ++used;
    // A code of at most one symbol: that symbol decodes with one bit, whatever was sent.
    const uint16_t lone = used < 2 ? symbols[0] : uint16_t{0xFFFF};
    if (used == 0) used = 1;

    const size_t capacity = table_.size();
    size_t filled = 0;
    for (size_t k = used; k-- > 0;) {
        const unsigned length = keys[k];
        if (length > maxLength) Fail(ErrorCode::DamagedData, "Huffman code length too large");
        const size_t copies = size_t{1} << (LargestMaxLength - length);
        if (filled + copies > capacity) Fail(ErrorCode::DamagedData, "over-subscribed Huffman code");
        const unsigned consumed = symbols[k] == lone ? 1 : length;
        std::fill_n(table_.begin() + filled, copies,
                    static_cast<uint16_t>(symbols[k] << SymbolShift | consumed));
        filled += copies;
    }
    std::fill(table_.begin() + filled, table_.end(), NoCode);
}

void HuffmanDecoder::NoSuchCode() {
    Fail(ErrorCode::DamagedData, "invalid Huffman code in packed data");
}

} // namespace kuv::ace
