#pragma once
// The sliding dictionary: the history of output bytes that matches copy from. One Window lives
// for a whole archive, so that entries of a solid archive see the bytes of earlier entries. Its
// size only grows, to the largest dictionary any entry announced, and never beyond 4 MiB.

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
        buffer_[static_cast<size_t>(total_) & mask_] = byte;
        ++total_;
    }
    void Put(std::span<const uint8_t> bytes) {
        for (uint8_t byte : bytes) Put(byte);
    }
    // The byte `distance` (1 = the last one) bytes back. The distance must be CanReach()-checked.
    uint8_t Back(size_t distance) const { return buffer_[static_cast<size_t>(total_ - distance) & mask_]; }
    // True when `distance` bytes back is still held: written and not yet overwritten.
    bool CanReach(uint64_t distance) const { return distance >= 1 && distance <= total_ && distance <= buffer_.size(); }

    size_t size() const { return buffer_.size(); }
    uint64_t total() const { return total_; }

private:
    std::vector<uint8_t> buffer_;
    size_t mask_ = 0;
    uint64_t total_ = 0; // bytes ever written
};

} // namespace kuv::ace
