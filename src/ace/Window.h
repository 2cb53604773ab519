#pragma once
// The sliding dictionary: the history of output bytes that matches copy from. One Window lives
// for a whole archive, so that entries of a solid archive see the bytes of earlier entries. Its
// size only grows, to the largest dictionary any entry announced, and never beyond 4 MiB.
//
// The history lies in one straight buffer twice the dictionary size: bytes are appended at its
// end, and when the end is reached the last dictionary's worth moves to the front. A match is
// then always one contiguous copy, and a decoder can write straight into the buffer (Room and
// Commit) instead of byte by byte.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kuv::ace {

class Window {
public:
    static constexpr unsigned MinDictionaryBits = 10;
    static constexpr unsigned MaxDictionaryBits = 22;

    Window() { Reserve(MinDictionaryBits); }

    // Makes room for 2^dictionaryBits bytes of history (clamped to the format's limits), keeping
    // what is already there. No match can reach further back than everything ever written, so
    // the room stays smaller while the history plus `upcomingBytes` is smaller.
    void Reserve(unsigned dictionaryBits, uint64_t upcomingBytes = UINT64_MAX);

    void Put(uint8_t byte) {
        if (end_ == buffer_.size()) Slide();
        buffer_[end_++] = byte;
        ++total_;
    }
    void Put(std::span<const uint8_t> bytes);
    // The byte `distance` (1 = the last one) bytes back. The distance must be CanReach()-checked.
    uint8_t Back(size_t distance) const { return buffer_[end_ - distance]; }
    // True when `distance` bytes back is still held: written and within the dictionary.
    bool CanReach(uint64_t distance) const { return distance >= 1 && distance <= Reach(); }
    // How far back the history reaches: everything written, at most the dictionary size.
    size_t Reach() const { return total_ < size_ ? static_cast<size_t>(total_) : size_; }

    // Free space right after the history, at least `wanted` (<= size()) bytes, for a decoder to
    // write new bytes into; the history stays readable right before it. Commit() makes the
    // written bytes history; until then writing more through Put is not allowed.
    std::span<uint8_t> Room(size_t wanted);
    void Commit(size_t count) {
        end_ += count;
        total_ += count;
    }

    size_t size() const { return size_; }
    uint64_t total() const { return total_; }

private:
    void Slide();

    std::vector<uint8_t> buffer_; // 2 * size_: the history ends at end_
    size_t size_ = 0;             // the dictionary: how far back matches may reach
    size_t end_ = 0;
    uint64_t total_ = 0; // bytes ever written
};

} // namespace kuv::ace
