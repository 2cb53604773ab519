#pragma once
// For writer tests: walks the packed stream of a blocked (type 2) entry symbol by symbol and
// reports every place where it relies on more than all extractors of the format agree on:
//
//   * a DELTA block without an instruction of its own (an instruction or the entry end must
//     follow every block), a block length above 65,536 or not a multiple of the plane count;
//   * an LZ77 match that runs past the end of a DELTA block;
//   * a SOUND call that makes its last group of four bytes while 1..3 bytes of the entry are missing;
//   * an EXE segment that leaves bytes pending at the entry end or before a DELTA, SOUND or PIC
//     segment.
//
// It does not check the decoded bytes (the round trips through the reader do); it only keeps the
// history that matches copy from, so that it sees the bytes the EXE rule looks at.

#include "ace/BlockedMode.h"
#include "ace/ByteSource.h"
#include "ace/Window.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kuv::ace::testing {

struct BlockedStreamReport {
    std::vector<std::string> faults; // empty when the stream keeps to the rules
    size_t deltaBlocks = 0;
    std::array<size_t, LastBlockedMode + 1> segments{}; // mode instructions per mode
};

// Walks one entry's stream; `window` holds the history of earlier entries (solid archives) and
// receives this entry's LZ77 history.
BlockedStreamReport CheckBlockedStream(ByteSource& packed, Window& window, uint64_t originalSize);

struct BlockedArchiveReport {
    std::vector<std::string> faults; // "entry name: fault"
    size_t blockedEntries = 0;
    size_t deltaBlocks = 0;
    std::array<size_t, LastBlockedMode + 1> segments{};
};

// Walks every blocked entry of the archive whose first volume is `path`, following the volumes
// and the solid history (stored and LZ77 entries are decoded into it).
BlockedArchiveReport CheckBlockedArchive(const std::string& path);

} // namespace kuv::ace::testing
