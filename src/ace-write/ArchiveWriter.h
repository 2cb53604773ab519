#pragma once
// Writes an ACE archive: stored, ACE 1.0 LZ77 or ACE 2.0 blocked entries, directories, solid archives and
// multi-volume sets. Entries are encoded as they are added (into a temporary spool) and laid out
// over the volumes by Finish, because a volume split needs every packed size in advance.
//
//   ArchiveWriter writer("setup.ace", {.solid = true, .store = [](auto& n) { return n == "kuv.ini"; }});
//   writer.AddFile("kuv.ini", "kuv.ini");
//   writer.AddDirectory("data");
//   writer.AddBytes("data/readme.txt", text);
//   Result result = writer.Finish();
//
// Entry names are checked and stored as StoredName.h says; DosTimes.h gives the times.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "ace/BlockHeaders.h"
#include "ace/CompressionLevel.h"
#include "ace/Result.h"

namespace kuv::ace {

struct WriterOptions {
    bool solid = false;
    CompressionLevel level = CompressionLevel::Normal;
    unsigned dictionaryBits = 0;  // 10..22 (20 is 1 MiB); 0: DictionaryBitsFor(level, solid)
    uint64_t volumeSize = 0;      // split into volumes of at most this many bytes; 0: no limit
    unsigned volumeCount = 0;     // or into this many volumes of about equal size (>= 2)
    uint32_t timeCreated = 0; // MS-DOS time for the main headers; 0: now (or clampTime)
    // Reproducible archives: seconds since 1970 (SourceDateEpoch() of DosTimes.h). The main headers
    // then carry this time instead of now, and no entry is dated later, as tar's --clamp-mtime does.
    std::optional<int64_t> clampTime = std::nullopt;
    // ACE 2.0 blocked compression (COMP_TYPE 2, needs a 2.0 reader) instead of ACE 1.0 LZ77: modes
    // chosen by content and switched inside entries.
    bool blocked = false;
    // Entries whose stored name (backslash separators) it accepts are kept uncompressed.
    std::function<bool(const std::string& name)> store = nullptr;
};

class ArchiveWriter {
public:
    // The first volume is written to `path`; further volumes take the names .c00, .c01, ...
    explicit ArchiveWriter(std::string path, WriterOptions options = {});
    ~ArchiveWriter();
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // Entry names are relative paths with `/` or `\` separators; they are stored with `\`.
    // A file from disk, with its modification time and read-only attribute.
    Result AddFile(const std::filesystem::path& source, const std::string& name);
    // A directory entry alone.
    Result AddDirectory(const std::string& name, uint32_t dosTime = 0);
    // A file from memory.
    Result AddBytes(const std::string& name, std::span<const uint8_t> data, uint32_t dosTime = 0,
                    uint32_t attributes = ArchiveAttribute);

    // Writes the volumes. Nothing can be added afterwards.
    Result Finish();
    // The files Finish wrote, first volume first.
    const std::vector<std::string>& VolumePaths() const { return volumePaths_; }

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<std::string> volumePaths_;
};

} // namespace kuv::ace
