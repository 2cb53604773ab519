#include "ace/MatchFinder.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace kuv::ace {

MatchFinder::MatchFinder(unsigned windowBits, unsigned chainBits, unsigned lookaheadBytes)
    : windowSize_(1u << windowBits), chainSize_(1u << std::min(chainBits, windowBits)),
      buffer_(2 * static_cast<size_t>(windowSize_) + 2 * lookaheadBytes),
      head_(size_t{1} << HashBits, None), chain_(chainSize_, None) {
    assert(windowBits >= 10 && windowBits <= 22);
    if (chainSize_ < windowSize_) sparse_.assign(size_t{1} << SparseHashBits, None);
}

void MatchFinder::Reset() {
    // Cheaper than clearing the tables for every entry of a non-solid archive: earlier data stays
    // in the buffer and the chains but is below the floor, where searches stop.
    assert(cursor_ == end_);
    floor_ = end_;
}

size_t MatchFinder::Append(std::span<const uint8_t> data) {
    if (end_ == buffer_.size() && cursor_ >= 2 * static_cast<size_t>(windowSize_)) Slide();
    const size_t count = std::min(data.size(), buffer_.size() - end_);
    if (count != 0) std::memcpy(buffer_.data() + end_, data.data(), count);
    end_ += count;
    return count;
}

void MatchFinder::Advance(size_t count) {
    assert(count <= Ahead());
    cursor_ += count;
    InsertUpTo(cursor_);
}

void MatchFinder::Skip(size_t count) {
    assert(count <= Ahead());
    InsertUpTo(cursor_);
    const size_t target = cursor_ + count;
    // Positions aligned to the spacing, so that a later search stepping through a repeat of
    // these bytes meets them.
    size_t position = (cursor_ + SparseSpacing - 1) / SparseSpacing * SparseSpacing;
    for (; position < target && position + HashBytes <= end_; position += SparseSpacing) Insert(position);
    cursor_ = target;
    hashed_ = std::max(hashed_, cursor_);
}

unsigned MatchFinder::MatchLengthAt(uint32_t distance, unsigned maxLength) const {
    if (distance == 0 || distance > Behind()) return 0;
    const uint8_t* here = buffer_.data() + cursor_;
    return CommonPrefix(here, here - distance, std::min<size_t>(maxLength, Ahead()));
}

uint32_t MatchFinder::SparseHash(size_t position) const {
    uint64_t key;
    std::memcpy(&key, buffer_.data() + position, SparseHashBytes);
    return static_cast<uint32_t>((key * 0x9E3779B97F4A7C15ull) >> (64 - SparseHashBits));
}

uint32_t MatchFinder::Hash(size_t position) const {
    uint32_t key;
    std::memcpy(&key, buffer_.data() + position, HashBytes);
    return (key * 2654435761u) >> (32 - HashBits);
}

void MatchFinder::InsertUpTo(size_t position) {
    const size_t limit = std::min(position, end_ >= HashBytes - 1 ? end_ - (HashBytes - 1) : 0);
    for (; hashed_ < limit; ++hashed_) {
        // Heads are scattered over a large table: ask for the ones a few positions on early.
        if (hashed_ + PrefetchAhead + HashBytes <= end_) __builtin_prefetch(&head_[Hash(hashed_ + PrefetchAhead)]);
        Insert(hashed_);
    }
    if (sparse_.empty()) return;
    for (; sparseNext_ < position && sparseNext_ + SparseHashBytes <= end_; sparseNext_ += SparseSpacing)
        sparse_[SparseHash(sparseNext_)] = static_cast<int32_t>(sparseNext_);
}

void MatchFinder::Insert(size_t position) {
    const uint32_t hash = Hash(position);
    chain_[position & (chainSize_ - 1)] = head_[hash];
    head_[hash] = static_cast<int32_t>(position);
}

void MatchFinder::Slide() {
    // Drop whole windows of history so that chain slots (position modulo their size) stay put;
    // at least one window remains behind the cursor.
    const size_t shift = (cursor_ - windowSize_) & ~static_cast<size_t>(windowSize_ - 1);
    if (shift == 0) return;
    std::memmove(buffer_.data(), buffer_.data() + shift, end_ - shift);
    cursor_ -= shift;
    end_ -= shift;
    hashed_ -= std::min(hashed_, shift);
    sparseNext_ -= std::min(sparseNext_, shift); // the shift keeps the spacing's alignment
    floor_ -= std::min(floor_, shift);
    const auto moved = static_cast<int64_t>(shift);
    auto rebase = [moved](int32_t& position) {
        position = position < moved ? None : static_cast<int32_t>(position - moved);
    };
    std::for_each(head_.begin(), head_.end(), rebase);
    std::for_each(chain_.begin(), chain_.end(), rebase);
    std::for_each(sparse_.begin(), sparse_.end(), rebase);
}

} // namespace kuv::ace
