#pragma once
// The LZ77 symbol layer shared by COMP_TYPE 1 and 2: blocks of a main code, a length code and a
// symbol count, read lazily; explicit and cached distances; match lengths.

#include "ace/BitReader.h"
#include "ace/HuffmanDecoder.h"

#include <cstdint>

namespace kuv::ace {

// The four most recent distance values (distance - 1), newest first. Named fields rather than an
// array, so that a decoding loop's copy can live in registers.
struct DistanceCache {
    uint32_t newest = 0, second = 0, third = 0, oldest = 0;

    uint32_t At(unsigned slot) const {
        return slot == 0 ? newest : slot == 1 ? second : slot == 2 ? third : oldest;
    }
    // Puts `value` first; the values before `slot` move one place back and the one at `slot`
    // leaves (slot 3 for a new value: the oldest leaves).
    void MoveToFront(uint32_t value, unsigned slot) {
        if (slot >= 3) oldest = third;
        if (slot >= 2) third = second;
        if (slot >= 1) second = newest;
        newest = value;
    }
};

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

    // Where the stream stands between two symbols. A decoding loop takes a copy (Save), works on
    // it through NextSymbol(State&) and ReadMatch(State&, ...), which the compiler can then keep
    // in registers, and gives it back (Restore) when it stops. See BitCursor.
    struct State {
        BitCursor bits;
        unsigned symbolsLeft;
        DistanceCache cache;
    };

    explicit Lz77Stream(BitReader& bits) : bits_(bits) {}

    State Save() const { return {bits_.Cursor(), symbolsLeft_, cache_}; }
    void Restore(const State& state) {
        bits_.SetCursor(state.bits);
        symbolsLeft_ = state.symbolsLeft;
        cache_ = state.cache;
    }

    // The next main symbol (0..283), reading a new block header first when the block is used up.
    [[gnu::always_inline]] unsigned NextSymbol(State& state) {
        if (state.symbolsLeft == 0) state = WithNextBlock(state);
        // Refilled here, the cursor holds at least 32 bits for the main code and distance bits
        // (at most 11 + 21) unless the stream ends.
        if (state.bits.count < 32 && !state.bits.TakeWord()) state.bits = bits_.Refilled(state.bits);
        const unsigned symbol = mainCode_.Decode(state.bits);
        if (symbol > ModeSymbol) FailAt(state, Failure::MainSymbol);
        --state.symbolsLeft;
        return symbol;
    }
    // The fast way to the next main symbol, for a decoding loop: PeekSymbol gives the main code's
    // table entry for it, or Unavailable when the block is used up or the cursor runs short. An
    // entry below SymbolBound(ModeSymbol + 1) is a real code, which TakeSymbol takes; anything
    // else (no such code, a symbol out of range, Unavailable) goes through NextSymbol.
    static constexpr uint16_t Unavailable = 0xFFFF;
    [[gnu::always_inline]] uint16_t PeekSymbol(State& state) const {
        if (state.symbolsLeft == 0) return Unavailable;
        if (state.bits.count < 32 && !state.bits.TakeWord()) return Unavailable;
        // The cursor now holds at least 32 bits, more than any code takes.
        return mainCode_.Lookup(state.bits);
    }
    [[gnu::always_inline]] static unsigned TakeSymbol(State& state, uint16_t entry) {
        state.bits.Drop(HuffmanDecoder::EntryLength(entry));
        --state.symbolsLeft;
        return HuffmanDecoder::EntrySymbol(entry);
    }
    // For a match symbol (256..282): reads its distance bits and length symbol and updates the
    // distance cache.
    [[gnu::always_inline]] Match ReadMatch(State& state, unsigned symbol) {
        BitCursor& bits = state.bits;
        uint32_t value;
        unsigned lengthBias;
        if (symbol < FirstDistanceSymbol) {
            const unsigned slot = symbol - FirstCachedSymbol;
            value = state.cache.At(slot);
            state.cache.MoveToFront(value, slot);
            lengthBias = slot < 2 ? 2 : 3;
        } else {
            const unsigned distanceClass = symbol - FirstDistanceSymbol;
            if (distanceClass < 2) {
                value = distanceClass;
            } else {
                const unsigned extra = distanceClass - 1;
                if (bits.count < extra) FailAt(state, Failure::DistanceBits);
                value = (uint32_t{1} << extra) + bits.Peek(extra);
                bits.Drop(extra);
            }
            state.cache.MoveToFront(value, 3);
            // 2, 3 beyond 255, 4 beyond 8191; added up rather than chosen, as this varies too much
            // for a branch.
            lengthBias = 2 + (value > 255 ? 1 : 0) + (value > 8191 ? 1 : 0);
        }
        // The 32 bits NextSymbol made sure of cover the main code with distance bits, or with the
        // length code when there are none, so a new word is seldom needed here.
        if (bits.count < HuffmanDecoder::LargestMaxLength && !bits.TakeWord()) bits = bits_.Refilled(bits);
        const unsigned lengthSymbol = lengthCode_.Decode(bits);
        if (lengthSymbol > 255) FailAt(state, Failure::LengthSymbol);
        return {value + 1, lengthSymbol + lengthBias};
    }

    BitReader& Bits() { return bits_; }

private:
    enum class Failure { MainSymbol, DistanceBits, LengthSymbol };

    // Both take the state by value, so that a loop's copy never has its address taken.
    State WithNextBlock(State state);
    // Gives the state back (so the failure's position is right) and throws the failure's error.
    [[noreturn]] void FailAt(State state, Failure failure);

    void ReadBlockHeader();

    BitReader& bits_;
    HuffmanDecoder mainCode_;
    HuffmanDecoder lengthCode_;
    unsigned symbolsLeft_ = 0;
    DistanceCache cache_;
};

} // namespace kuv::ace
