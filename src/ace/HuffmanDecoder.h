#pragma once
// A Huffman code built from code lengths with the format's own symbol order, decoded through one
// flat table of 2^maxLength entries.

#include "ace/BitReader.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace kuv::ace {

class HuffmanDecoder {
public:
    static constexpr unsigned LargestMaxLength = 11;
    static constexpr size_t LargestAlphabet = 290;

    // Builds the code for the transmitted lengths (symbol i has lengths[i], 0 = unused; symbols
    // past lengths.size() are unused). Throws DamagedData for a length above maxLength or an
    // over-subscribed code.
    void Build(std::span<const uint8_t> lengths, unsigned maxLength);
    // Decodes one symbol; throws DamagedData where the code has no entry.
    unsigned Decode(BitReader& bits) const {
        const uint16_t entry = table_[bits.Peek(maxLength_)];
        if (entry == NoCode) NoSuchCode();
        bits.Skip(entry >> LengthShift);
        return entry & SymbolMask;
    }
    // Decodes one symbol from a decoding loop's cursor, which holds maxLength bits unless the
    // stream ends. Returns Invalid, consuming nothing, where the code has no entry or the stream
    // ends inside the code; the caller then fails through Decode(BitReader&) for the message.
    static constexpr unsigned Invalid = 0xFFFF;
    unsigned Decode(BitCursor& bits) const {
        const uint16_t entry = table_[bits.bits >> peekShift_];
        const unsigned length = entry >> LengthShift;
        // NoCode has length 0, which wraps around here, so one comparison refuses both cases.
        if (length - 1 >= bits.count) return Invalid;
        bits.Drop(length);
        return entry & SymbolMask;
    }

    // The sort of symbols by descending length that fixes the code values; exposed for writers
    // and tests. Returns the symbols in sorted order.
    static std::vector<uint16_t> SortedSymbols(std::span<const uint8_t> lengths);

private:
    // A table entry holds the symbol and, above it, the bits its code takes.
    static constexpr unsigned LengthShift = 9;
    static constexpr uint16_t SymbolMask = (1u << LengthShift) - 1;
    static_assert(LargestAlphabet <= SymbolMask + 1);
    // Prefixes no code begins with; every real entry takes at least one bit, so none is 0.
    static constexpr uint16_t NoCode = 0;

    [[noreturn]] static void NoSuchCode();

    // The entry for every maxLength-bit prefix, held in place so a lookup needs no pointer or
    // size loaded first.
    std::array<uint16_t, size_t{1} << LargestMaxLength> table_{};
    unsigned maxLength_ = 0;
    unsigned peekShift_ = 63; // 64 - maxLength_: the shift of the cursor's bits to a table index
};

} // namespace kuv::ace
