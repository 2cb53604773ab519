#include "ace/Lz77Decoder.h"

#include "ace/Result.h"

#include <algorithm>
#include <cstring>

namespace kuv::ace {
namespace {

// Room asked of the window per call: a few matches' worth, so a call rarely stops early.
constexpr size_t RoomBytes = 4096;
// Matches are copied eight bytes at a time and may write this far past their end.
constexpr size_t CopySlack = 8;

// Copies `length` bytes from `distance` bytes back to `to`; overlapping copies repeat the pattern
// as the format requires. May write up to CopySlack bytes beyond the end.
inline void CopyMatch(uint8_t* to, size_t distance, size_t length) {
    const uint8_t* from = to - distance;
    if (distance == 1) {
        std::memset(to, *from, length);
    } else if (distance >= CopySlack) {
        for (size_t done = 0; done < length; done += 8) std::memcpy(to + done, from + done, 8);
    } else {
        for (size_t i = 0; i < length; ++i) to[i] = from[i];
    }
}

} // namespace

size_t Lz77Decoder::Decode(std::span<uint8_t> out) {
    Window& window = stream_.window;
    const size_t wanted = std::min<uint64_t>(out.size(), stream_.originalSize - produced_);
    if (wanted == 0) return 0;
    // Bytes are decoded straight into the window and copied out once.
    const std::span<uint8_t> room = window.Room(std::min(window.size(), RoomBytes + CopySlack));
    const size_t limit = std::min(wanted, room.size() - CopySlack);
    uint8_t* const start = room.data();
    size_t written = 0;
    const size_t reachBefore = window.Reach();
    while (written < limit) {
        if (pending_.length > 0) {
            const size_t count = std::min<size_t>(pending_.length, limit - written);
            CopyMatch(start + written, pending_.distance, count);
            written += count;
            pending_.length -= static_cast<uint32_t>(count);
            continue;
        }
        const unsigned symbol = symbols_.NextSymbol();
        if (symbol < Lz77Stream::FirstCachedSymbol) {
            start[written++] = static_cast<uint8_t>(symbol);
        } else if (symbol <= Lz77Stream::LastDistanceSymbol) {
            const Match match = symbols_.ReadMatch(symbol);
            if (match.distance > std::min(reachBefore + written, window.size()))
                Fail(ErrorCode::DamagedData, "match reaches before the data");
            if (match.length > stream_.originalSize - produced_ - written)
                Fail(ErrorCode::DamagedData, "match runs past the end of the entry");
            pending_ = match;
        } else {
            Fail(ErrorCode::DamagedData, "mode instruction in an ACE 1.0 entry");
        }
    }
    window.Commit(written);
    std::memcpy(out.data(), start, written);
    produced_ += written;
    return written;
}

} // namespace kuv::ace
