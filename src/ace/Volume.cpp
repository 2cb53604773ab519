/*
 * Provides two volume sources. StdioVolumeFile reads through the C library and tracks its file
 * position to avoid needless seeks. MemoryVolumeFile holds its own copy of a named byte vector.
 * Each opener builds one of them, or fills `error` and returns null. FileVolumeOpener measures the
 * size by seeking to the end, so position_ starts unknown and the first read always seeks.
 */
#include "ace/Volume.h"

#include "platform/StdioFile.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

namespace kuv::ace {
namespace {

using FileHandle = platform::StdioFile;

class StdioVolumeFile : public VolumeFile {
public:
    StdioVolumeFile(FileHandle file, uint64_t size, std::string path)
        : file_(std::move(file)), size_(size), path_(std::move(path)) {}
    uint64_t Size() const override { return size_; }
    void ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
        if (buffer.empty()) return;
        // Packed data is read in order; seeking only when needed keeps the C library's buffer.
        if (offset != position_ && (offset > static_cast<uint64_t>(LONG_MAX) ||
                                    std::fseek(file_.get(), static_cast<long>(offset), SEEK_SET) != 0)) {
            position_ = UINT64_MAX;
            Fail(ErrorCode::ReadError, "cannot read " + path_);
        }
        // Marked unknown while fread runs: if it fails, Fail throws before the position is set,
        // and the next read seeks.
        position_ = UINT64_MAX;
        if (std::fread(buffer.data(), 1, buffer.size(), file_.get()) != buffer.size())
            Fail(ErrorCode::ReadError, "cannot read " + path_);
        position_ = offset + buffer.size();
    }

private:
    FileHandle file_;
    uint64_t size_;
    std::string path_;
    uint64_t position_ = UINT64_MAX; // where the file stands, when known
};

class MemoryVolumeFile : public VolumeFile {
public:
    // bytes_ is a copy, so removing or replacing the name in the opener leaves an open volume
    // unchanged.
    explicit MemoryVolumeFile(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    uint64_t Size() const override { return bytes_.size(); }
    void ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
        // Written as a subtraction so offset + size cannot overflow. A read of zero bytes at
        // exactly the end passes.
        if (offset > bytes_.size() || buffer.size() > bytes_.size() - offset)
            Fail(ErrorCode::ReadError, "read past the end of a volume");
        if (buffer.empty()) return;
        std::memcpy(buffer.data(), bytes_.data() + offset, buffer.size());
    }

private:
    std::vector<uint8_t> bytes_;
};

} // namespace

std::unique_ptr<VolumeFile> FileVolumeOpener::Open(const std::string& path, Result& error) {
    FileHandle file = platform::OpenStdioFile(path.c_str(), "rb");
    if (!file) {
        // errno is saved at once, before building the message could change it.
        const int cause = errno;
        error = Result::Error(cause == ENOENT ? ErrorCode::NotFound : ErrorCode::CannotOpen,
                              (cause == ENOENT ? "not found: " : "cannot open ") + path +
                                  (cause == ENOENT ? "" : std::string(": ") + std::strerror(cause)));
        return nullptr;
    }
    long size = -1;
    // If the seek fails, size stays -1 and the file is refused.
    if (std::fseek(file.get(), 0, SEEK_END) == 0) size = std::ftell(file.get());
    if (size < 0) {
        error = Result::Error(ErrorCode::CannotOpen, "cannot open " + path + ": not a regular file");
        return nullptr;
    }
    return std::make_unique<StdioVolumeFile>(std::move(file), static_cast<uint64_t>(size), path);
}

std::unique_ptr<VolumeFile> MemoryVolumeOpener::Open(const std::string& path, Result& error) {
    auto found = files_.find(path);
    if (found == files_.end()) {
        error = Result::Error(ErrorCode::NotFound, "not found: " + path);
        return nullptr;
    }
    return std::make_unique<MemoryVolumeFile>(found->second);
}

} // namespace kuv::ace
