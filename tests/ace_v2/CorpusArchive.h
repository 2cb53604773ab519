#pragma once
// Test helper: the few header fields needed to feed the entries of a corpus archive (all volumes)
// to the decoders, with the parts of split entries joined.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kuv::ace::testing {

struct CorpusEntry {
    std::string name; // with '/' separators
    uint16_t flags = 0;
    uint64_t originalSize = 0;
    uint32_t crc = 0;
    uint8_t compressionType = 0;
    uint16_t parameters = 0;
    std::vector<uint8_t> packed;
    bool missingPart = false; // continues into a volume that is not there
    bool truncated = false;   // the volume ends inside the packed data
};

// Reads every volume of the set that starts with `firstVolume`. Throws std::runtime_error when the
// headers do not parse.
std::vector<CorpusEntry> ReadCorpusArchive(const std::filesystem::path& firstVolume);

} // namespace kuv::ace::testing
