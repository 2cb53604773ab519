#pragma once
// Serialises main and file headers into complete blocks: HEAD_CRC and HEAD_SIZE first, then the
// fields of the format's tables. Only the fields a writer produces are written: no comments, no
// AV string, no security descriptor.
#include <cstdint>
#include <vector>

#include "ace/BlockHeaders.h"

namespace kuv::ace {

inline constexpr size_t MainHeaderBytes = 31;

// The main header: the flags, versions, host, volume number and time of `main`.
std::vector<uint8_t> EncodeMainHeader(const MainHeader& main);

// A file header of type 1, or of type 3 when `file.flags` has block_flag::Sizes64. The name is
// written as it is; the caller keeps it short enough for the 16-bit header size.
std::vector<uint8_t> EncodeFileHeader(const FileHeader& file);

// The size of the block EncodeFileHeader makes for a name of `nameBytes` bytes.
inline size_t FileHeaderBytes(size_t nameBytes, bool sizes64) {
    return 4 + 31 + (sizes64 ? 8 : 0) + nameBytes;
}

// The longest name a file header can hold (HEAD_SIZE is 16 bits).
inline constexpr size_t MaxNameBytes = 0xFFFF - 39;

} // namespace kuv::ace
