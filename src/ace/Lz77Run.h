#pragma once
// The one LZ77 decoding loop, shared by ACE 1.0 entries and by the LZ77, EXE and DELTA modes of
// ACE 2.0 entries. It decodes straight into the window's free room, so a match is one forward
// copy inside one buffer, and is inlined into each caller with the treatment of the mode symbol
// fixed at compile time.

#include "ace/Lz77Stream.h"
#include "ace/Result.h"
#include "ace/Window.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace kuv::ace {

// What the mode symbol (283) means to the caller.
enum class ModeSymbol {
    Corrupt, // an ACE 1.0 entry has no modes
    EndsRun, // an ACE 2.0 entry reads the mode instruction that follows it
};

struct Lz77Run {
    const uint8_t* bytes = nullptr; // the decoded bytes, now the newest history of the window
    size_t size = 0;
    bool modeSymbol = false; // the run stopped at a mode symbol; its instruction is still unread
};

namespace lz77 {

// Room asked of the window per run: enough for many matches, so runs rarely stop early.
inline constexpr size_t RoomBytes = 64 * 1024;
// Matches are copied in chunks and may write this far past their end.
inline constexpr size_t CopySlack = 16;

// Copies `length` bytes from `distance` bytes back to `to`; overlapping copies repeat the pattern
// as the format requires. May write up to CopySlack bytes beyond the end.
inline void CopyMatch(uint8_t* to, size_t distance, size_t length) {
    const uint8_t* from = to - distance;
    if (distance >= 16) {
        for (size_t done = 0; done < length; done += 16) std::memcpy(to + done, from + done, 16);
    } else if (distance >= 8) {
        for (size_t done = 0; done < length; done += 8) std::memcpy(to + done, from + done, 8);
    } else if (distance == 1) {
        std::memset(to, *from, length);
    } else {
        for (size_t i = 0; i < length; ++i) to[i] = from[i];
    }
}

} // namespace lz77

// Decodes up to `wanted` bytes into the window and commits them.
// `pending` is the rest of a match that an earlier run could not finish; `entryLeft` is how many
// bytes the entry still lacks (>= wanted). A run stops early when the room is full or, with
// ModeSymbol::EndsRun, at a mode symbol.
template <ModeSymbol modeSymbol>
inline Lz77Run DecodeLz77Run(Lz77Stream& symbols, Match& pending, Window& window, size_t wanted,
                             uint64_t entryLeft) {
    const size_t dictionary = window.size();
    const size_t reachBefore = window.Reach();
    const std::span<uint8_t> room = window.Room(std::min(dictionary, lz77::RoomBytes + lz77::CopySlack));
    const size_t limit = std::min(wanted, room.size() - lz77::CopySlack);
    uint8_t* const start = room.data();
    const uint8_t* const history = start - reachBefore; // the oldest byte still held
    size_t written = 0;
    bool stoppedAtMode = false;
    // The rest of a match an earlier run could not finish comes first.
    if (pending.length > 0) {
        written = std::min<size_t>(pending.length, limit);
        lz77::CopyMatch(start, pending.distance, written);
        pending.length -= static_cast<uint32_t>(written);
    }
    // The stream's state lives in locals for the loop (see Lz77Stream::State).
    Lz77Stream::State state = symbols.Save();
    uint8_t* out = start + written;
    uint8_t* const end = start + limit;
    while (out < end) {
        const uint16_t entry = symbols.PeekSymbol(state);
        // Literals are most symbols: their path comes first and does nothing else.
        if (entry < HuffmanDecoder::SymbolBound(Lz77Stream::FirstCachedSymbol)) {
            *out++ = static_cast<uint8_t>(Lz77Stream::TakeSymbol(state, entry));
            continue;
        }
        const unsigned symbol = entry < HuffmanDecoder::SymbolBound(Lz77Stream::ModeSymbol + 1)
                                    ? Lz77Stream::TakeSymbol(state, entry)
                                    : symbols.NextSymbol(state);
        if (symbol < Lz77Stream::FirstCachedSymbol) {
            *out++ = static_cast<uint8_t>(symbol);
        } else if (symbol <= Lz77Stream::LastDistanceSymbol) {
            const Match match = symbols.ReadMatch(state, symbol);
            if (match.distance > std::min(static_cast<size_t>(out - history), dictionary)) {
                symbols.Restore(state);
                Fail(ErrorCode::DamagedData, "match reaches before the data");
            }
            // A match that fits in this run fits in the entry too (the run is no longer than what
            // the entry lacks), so only one that does not needs the entry's end checked.
            if (match.length <= static_cast<size_t>(end - out)) {
                lz77::CopyMatch(out, match.distance, match.length);
                out += match.length;
                continue;
            }
            if (match.length > entryLeft - static_cast<size_t>(out - start)) {
                symbols.Restore(state);
                Fail(ErrorCode::DamagedData, "match runs past the end of the entry");
            }
            const auto count = static_cast<uint32_t>(end - out);
            lz77::CopyMatch(out, match.distance, count);
            out = end;
            pending = {match.distance, match.length - count};
        } else if constexpr (modeSymbol == ModeSymbol::EndsRun) {
            stoppedAtMode = true;
            break;
        } else {
            symbols.Restore(state);
            Fail(ErrorCode::DamagedData, "mode instruction in an ACE 1.0 entry");
        }
    }
    written = static_cast<size_t>(out - start);
    symbols.Restore(state);
    window.Commit(written);
    return {start, written, stoppedAtMode};
}

} // namespace kuv::ace
