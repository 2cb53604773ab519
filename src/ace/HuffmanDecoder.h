#pragma once
// A Huffman code built from code lengths with the format's own symbol order, decoded through one
// flat table of 2^LargestMaxLength entries.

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
        const uint16_t entry = table_[bits.Peek(maxLength_) << (LargestMaxLength - maxLength_)];
        if (entry == NoCode) NoSuchCode();
        bits.Skip(EntryLength(entry));
        return EntrySymbol(entry);
    }
    // Decodes one symbol from a decoding loop's cursor, which holds maxLength bits unless the
    // stream ends. Returns Invalid, consuming nothing, where the code has no entry or the stream
    // ends inside the code; the caller then fails through Decode(BitReader&) for the message.
    static constexpr unsigned Invalid = 0xFFFF;
    unsigned Decode(BitCursor& bits) const {
        const uint16_t entry = Lookup(bits);
        const unsigned length = EntryLength(entry);
        // NoCode has length 0, which wraps around here, so one comparison refuses both cases.
        if (length - 1 >= bits.count) return Invalid;
        bits.Drop(length);
        return EntrySymbol(entry);
    }

    // The table entry for the cursor's next bits, for a loop that tests the symbol before it
    // takes the code: an entry below SymbolBound(n) is a symbol below n whose code is real
    // (NoCode is above every symbol), and takes EntryLength(entry) bits, which the caller must
    // check the cursor holds.
    uint16_t Lookup(const BitCursor& bits) const { return table_[bits.bits >> (64 - LargestMaxLength)]; }
    static constexpr uint16_t SymbolBound(unsigned symbol) {
        return static_cast<uint16_t>(symbol << SymbolShift);
    }
    // The length takes the low six bits: a 64-bit shift by it needs no extraction of its own (the
    // shift count is taken modulo 64 anyway).
    static unsigned EntryLength(uint16_t entry) { return entry & LengthMask; }
    static unsigned EntrySymbol(uint16_t entry) { return entry >> SymbolShift; }

    // The sort of symbols by descending length that fixes the code values; exposed for writers
    // and tests. Returns the symbols in sorted order.
    static std::vector<uint16_t> SortedSymbols(std::span<const uint8_t> lengths);

private:
    // A table entry holds the bits its code takes and, above them, the symbol.
    static constexpr unsigned SymbolShift = 6;
    static constexpr unsigned LengthMask = (1u << SymbolShift) - 1;
    static_assert(LargestMaxLength <= LengthMask);
    static_assert(LargestAlphabet << SymbolShift < 0xFFFF);
    // Prefixes no code begins with: no length, and a symbol above every real one.
    static constexpr uint16_t NoCode = 0xFFFF & ~LengthMask;

    [[noreturn]] static void NoSuchCode();

    // The entry for every LargestMaxLength-bit prefix, whatever the code's own maxLength, so that
    // a loop's lookup shifts by a constant. Held in place so a lookup needs no pointer loaded first.
    std::array<uint16_t, size_t{1} << LargestMaxLength> table_{};
    unsigned maxLength_ = 0;
};

} // namespace kuv::ace
