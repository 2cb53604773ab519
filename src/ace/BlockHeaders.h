#pragma once
// The block headers of an archive, parsed from the bytes after HEAD_SIZE (HEAD_TYPE onwards).
// Every field is bounds-checked against the header; a violation throws Failure(DamagedHeader).

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kuv::ace {

namespace block_type {
inline constexpr uint8_t Main = 0;
inline constexpr uint8_t File32 = 1;
inline constexpr uint8_t Recovery32 = 2;
inline constexpr uint8_t File64 = 3;
inline constexpr uint8_t Recovery64A = 4;
inline constexpr uint8_t Recovery64B = 5;
} // namespace block_type

namespace block_flag {
inline constexpr uint16_t AddSize = 0x0001;
inline constexpr uint16_t Comment = 0x0002;
inline constexpr uint16_t Sizes64 = 0x0004;
} // namespace block_flag

namespace main_flag {
inline constexpr uint16_t SelfExtracting = 0x0200;
inline constexpr uint16_t SmallDictionary = 0x0400;
inline constexpr uint16_t MultiVolume = 0x0800;
inline constexpr uint16_t AvString = 0x1000;
inline constexpr uint16_t RecoveryRecord = 0x2000;
inline constexpr uint16_t Locked = 0x4000;
inline constexpr uint16_t Solid = 0x8000;
} // namespace main_flag

namespace file_flag {
inline constexpr uint16_t NtSecurity = 0x0400;
inline constexpr uint16_t ContinuedFromPrevious = 0x1000;
inline constexpr uint16_t ContinuesInNext = 0x2000;
inline constexpr uint16_t Encrypted = 0x4000;
inline constexpr uint16_t Solid = 0x8000;
} // namespace file_flag

// DOS attributes of an entry.
inline constexpr uint32_t ReadOnlyAttribute = 0x01;
inline constexpr uint32_t DirectoryAttribute = 0x10;
inline constexpr uint32_t ArchiveAttribute = 0x20;

// The part every block shares: type, flags and the size of the data area after the header.
struct BlockHeader {
    uint8_t type = 0;
    uint16_t flags = 0;
    uint64_t addSize = 0; // 0 when flag bit 0 is clear
};

struct MainHeader {
    uint16_t flags = 0;
    uint8_t versionToExtract = 0;
    uint8_t versionCreated = 0;
    uint8_t hostOs = 0;
    uint8_t volumeNumber = 0;
    uint32_t timeCreated = 0;
    std::string avString;
    uint16_t commentSize = 0;     // packed size
    std::vector<uint8_t> comment; // packed (DecodeComment in ace/CommentDecoder.h)
};

struct FileHeader {
    uint16_t flags = 0;
    uint64_t packedSize = 0; // of this part
    uint64_t originalSize = 0;
    uint32_t dosTime = 0;
    uint32_t attributes = 0;
    uint32_t crc32 = 0;
    uint8_t compressionType = 0;
    uint8_t compressionQuality = 0;
    uint16_t compressionParams = 0;
    std::string name; // as stored, cut at the first NUL
    uint16_t commentSize = 0;
    std::vector<uint8_t> comment; // packed

    unsigned DictionaryBits() const { return (compressionParams & 0x0F) + 10; }
};

// `header` holds the HEAD_SIZE bytes that start with HEAD_TYPE.
BlockHeader ParseBlockHeader(std::span<const uint8_t> header);
MainHeader ParseMainHeader(std::span<const uint8_t> header);
FileHeader ParseFileHeader(std::span<const uint8_t> header);

} // namespace kuv::ace
