#pragma once
// The LZ77 history of an encoder: a sliding window over the data seen so far (carried from
// entry to entry in solid archives) with hash chains over 4-byte prefixes to find matches.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

namespace kuv::ace {

struct MatchSearchLimits {
    unsigned chainLength = 32; // candidates examined per search
    unsigned niceLength = 128; // a match this long ends the search
};

struct MatchCandidate {
    unsigned length = 0;
    uint32_t distance = 0; // bytes back from the cursor, 1 = the byte before it
};

class MatchFinder {
public:
    // Matches reach at most 2^windowBits bytes back; the buffer keeps that much behind the cursor
    // plus `lookaheadBytes` ahead of it.
    MatchFinder(unsigned windowBits, unsigned lookaheadBytes);

    // Forgets all history (a new entry of a non-solid archive).
    void Reset();

    // Copies as much of `data` behind the buffered bytes as fits and returns how many were taken.
    // Takes nothing only when more than the lookahead is still waiting ahead of the cursor.
    size_t Append(std::span<const uint8_t> data);

    // Bytes buffered ahead of the cursor.
    size_t Ahead() const { return end_ - cursor_; }
    // Bytes of history behind the cursor that matches may refer to.
    size_t Behind() const { return std::min<size_t>(cursor_ - floor_, windowSize_); }
    const uint8_t* CursorData() const { return buffer_.data() + cursor_; }
    uint32_t WindowSize() const { return windowSize_; }

    // Moves the cursor forward over bytes that have been coded (their positions join the chains
    // the next time the finder searches or advances).
    void Advance(size_t count);
    // Moves the cursor forward over coded bytes whose positions are left out of the chains (data
    // that seems to hold no matches is not worth indexing).
    void Skip(size_t count);

    // The longest match at the cursor, at most `maxLength` long (<= Ahead()), whose length is at
    // least the minimum the caller gives for its distance; length 0 when there is none.
    template <typename MinLengthForDistance>
    MatchCandidate FindLongest(unsigned maxLength, const MatchSearchLimits& limits,
                               MinLengthForDistance minLength);

    // The length of the match at the cursor `distance` bytes back, at most `maxLength`; 0 when
    // the distance reaches before the history.
    unsigned MatchLengthAt(uint32_t distance, unsigned maxLength) const;

private:
    void InsertUpTo(size_t position);
    uint32_t Hash(size_t position) const;
    void Slide();

    static constexpr int32_t None = -1;
    static constexpr size_t PrefetchAhead = 8;
    // Chains over 4-byte prefixes: far fewer false candidates than 3 bytes, and a 3-byte match
    // rarely pays for its distance anyway (the distance cache still finds short repeats).
    static constexpr unsigned HashBytes = 4;
    static constexpr unsigned HashBits = 18;

    uint32_t windowSize_;
    std::vector<uint8_t> buffer_;
    std::vector<int32_t> head_;  // latest position per hash
    std::vector<int32_t> chain_; // previous position with the same hash, by position mod window
    size_t cursor_ = 0;
    size_t end_ = 0;
    size_t hashed_ = 0; // positions below this are in the chains
    size_t floor_ = 0;  // history below this belongs to an earlier, independent entry
};

// The number of equal leading bytes of a and b, at most `limit`; compares eight bytes at a time.
static_assert(std::endian::native == std::endian::little, "CommonPrefix reads words as little-endian");

inline unsigned CommonPrefix(const uint8_t* a, const uint8_t* b, unsigned limit) {
    unsigned length = 0;
    while (length + 8 <= limit) {
        uint64_t x;
        uint64_t y;
        std::memcpy(&x, a + length, 8);
        std::memcpy(&y, b + length, 8);
        if (x != y) return length + static_cast<unsigned>(std::countr_zero(x ^ y)) / 8;
        length += 8;
    }
    while (length < limit && a[length] == b[length]) ++length;
    return length;
}

template <typename MinLengthForDistance>
MatchCandidate MatchFinder::FindLongest(unsigned maxLength, const MatchSearchLimits& limits,
                                        MinLengthForDistance minLength) {
    MatchCandidate best;
    if (maxLength < HashBytes || Ahead() < HashBytes) return best;
    InsertUpTo(cursor_);
    const uint8_t* here = buffer_.data() + cursor_;
    const auto cursor = static_cast<int64_t>(cursor_);
    int32_t candidate = head_[Hash(cursor_)];
    // The next search is usually one byte further (lazy evaluation, or after a literal).
    if (Ahead() > HashBytes) __builtin_prefetch(&head_[Hash(cursor_ + 1)]);
    unsigned budget = limits.chainLength;
    unsigned bestLength = HashBytes - 1; // a candidate must beat this to be looked at in full
    while (candidate != None && budget-- > 0) {
        const int64_t distance = cursor - candidate;
        if (distance > windowSize_ || candidate < static_cast<int64_t>(floor_)) break;
        const uint8_t* there = buffer_.data() + candidate;
        // Both loads usually miss the cache: start the chain's before the comparison waits.
        const int32_t next = chain_[static_cast<size_t>(candidate) & (windowSize_ - 1)];
        if (there[bestLength] == here[bestLength] && there[0] == here[0] && there[1] == here[1]) {
            const unsigned length = CommonPrefix(here, there, maxLength);
            if (length > bestLength && length >= minLength(static_cast<uint32_t>(distance))) {
                bestLength = length;
                best = {length, static_cast<uint32_t>(distance)};
                if (length >= limits.niceLength || length >= maxLength) break;
            }
        }
        candidate = next;
    }
    return best;
}

} // namespace kuv::ace
