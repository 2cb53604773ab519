#pragma once
// The LZ77 history of an encoder: a sliding window over the data seen so far (carried from
// entry to entry in solid archives) with hash chains over 4-byte prefixes to find matches.
// The chains may cover only the nearer part of the window, so that their tables stay small
// enough for the processor's caches; a sparse index of 8-byte prefixes at every fourth position
// (the latest position per hash) then finds long repeats further back.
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
    // plus `lookaheadBytes` ahead of it. The chains cover the last 2^chainBits bytes
    // (at most the whole window).
    MatchFinder(unsigned windowBits, unsigned chainBits, unsigned lookaheadBytes);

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

    // Moves the cursor forward over bytes that have been coded (their positions join the chains
    // the next time the finder searches or advances).
    void Advance(size_t count);
    // Moves the cursor forward over coded bytes of which only every SparseSpacing-th position
    // joins the chains (data that seems to hold no matches is not worth indexing fully).
    void Skip(size_t count);
    // Searches that skip over positions should step by a count that is not a multiple of this, so
    // that they meet the positions indexed while skipping, and the sparse index's, in turn.
    static constexpr size_t SparseSpacing = 4;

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
    void Insert(size_t position);
    uint32_t Hash(size_t position) const;
    uint32_t SparseHash(size_t position) const;
    void Slide();

    static constexpr int32_t None = -1;
    static constexpr size_t PrefetchAhead = 8;
    // Chains over 4-byte prefixes: far fewer false candidates than 3 bytes, and a 3-byte match
    // rarely pays for its distance anyway (the distance cache still finds short repeats).
    static constexpr unsigned HashBytes = 4;
    static constexpr unsigned HashBits = 18;
    static constexpr unsigned SparseHashBytes = 8;
    static constexpr unsigned SparseHashBits = 18;

    uint32_t windowSize_;
    uint32_t chainSize_;
    std::vector<uint8_t> buffer_;
    std::vector<int32_t> head_;  // latest position per hash
    std::vector<int32_t> chain_; // previous position with the same hash, by position mod chainSize_
    std::vector<int32_t> sparse_; // latest position per 8-byte hash; empty when the chains suffice
    size_t cursor_ = 0;
    size_t end_ = 0;
    size_t hashed_ = 0; // positions below this are in the chains
    size_t sparseNext_ = 0; // the next position for the sparse index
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
    // The sparse index's slot is read after the chains; its load starts now, to overlap them.
    const int32_t* sparseSlot = nullptr;
    if (!sparse_.empty() && Ahead() >= SparseHashBytes) {
        sparseSlot = &sparse_[SparseHash(cursor_)];
        __builtin_prefetch(sparseSlot);
    }
    int32_t candidate = head_[Hash(cursor_)];
    // The next search is usually one byte further (lazy evaluation, or after a literal).
    if (Ahead() > HashBytes) __builtin_prefetch(&head_[Hash(cursor_ + 1)]);
    unsigned budget = limits.chainLength;
    unsigned bestLength = HashBytes - 1; // a candidate must beat this to be looked at in full
    while (candidate != None && budget-- > 0) {
        const int64_t distance = cursor - candidate;
        if (distance > chainSize_ || candidate < static_cast<int64_t>(floor_)) break;
        const uint8_t* there = buffer_.data() + candidate;
        // Both loads usually miss the cache: start the chain's before the comparison waits.
        const int32_t next = chain_[static_cast<size_t>(candidate) & (chainSize_ - 1)];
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
    if (sparseSlot && best.length < limits.niceLength) {
        const int32_t farther = *sparseSlot;
        const int64_t distance = cursor - farther;
        if (farther != None && distance > chainSize_ && distance <= windowSize_ &&
            farther >= static_cast<int64_t>(floor_)) {
            const unsigned length = CommonPrefix(here, buffer_.data() + farther, maxLength);
            if (length > bestLength && length >= minLength(static_cast<uint32_t>(distance)))
                best = {length, static_cast<uint32_t>(distance)};
        }
    }
    return best;
}

} // namespace kuv::ace
