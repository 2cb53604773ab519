#pragma once
// Access to the files of an archive. The reader only reads through these interfaces; where the
// bytes come from (files, memory) is the caller's choice.

#include "ace/Result.h"

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace kuv::ace {

class VolumeFile {
public:
    virtual ~VolumeFile() = default;
    virtual uint64_t Size() const = 0;
    // Reads exactly buffer.size() bytes at `offset`, which the caller keeps inside Size().
    // Throws Failure(ReadError) when the bytes cannot be read.
    virtual void ReadAt(uint64_t offset, std::span<uint8_t> buffer) = 0;
};

class VolumeOpener {
public:
    virtual ~VolumeOpener() = default;
    // Opens a volume, or returns null and sets `error` (NotFound, CannotOpen).
    virtual std::unique_ptr<VolumeFile> Open(const std::string& path, Result& error) = 0;
};

// Volumes in the file system, read with the C library.
class FileVolumeOpener : public VolumeOpener {
public:
    std::unique_ptr<VolumeFile> Open(const std::string& path, Result& error) override;
};

// Volumes held in memory under their names, for tests and fuzzing.
class MemoryVolumeOpener : public VolumeOpener {
public:
    void Add(const std::string& path, std::vector<uint8_t> bytes) { files_[path] = std::move(bytes); }
    void Remove(const std::string& path) { files_.erase(path); }
    std::unique_ptr<VolumeFile> Open(const std::string& path, Result& error) override;

private:
    std::map<std::string, std::vector<uint8_t>> files_;
};

} // namespace kuv::ace
