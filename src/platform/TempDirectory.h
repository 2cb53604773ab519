#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// Longest temporary directory path we accept, separator included (the fixed buffers of the
// staging code hold this many characters plus a terminator).
inline constexpr std::size_t MaxTempPathLength = 260;

// The system's temporary folder ($TMPDIR, or /tmp when it is unset or empty), always ending in '/'.
// Empty when the path would not fit in MaxTempPathLength characters. Every user and program shares
// it, so nothing of ours lives there directly: see TempDirectory.
std::optional<std::string> SystemTempDirectory();

// A temporary folder of this run's own, ending in the system's separator: made with mode 0700
// inside the system's folder, under a fresh name ("kuv-" and six characters) that is never an
// existing one. Fixed file names are safe in it, as no other program or user reads, plants or
// deletes files there, and two runs at once each have their own. It is a value with a lifetime:
// whoever made it passes it on, and it is removed once, with whatever is still in it (links are
// removed, not followed), by Remove or at the latest when its owner lets it go.
class TempFolder {
public:
    // Empty when the system's folder is unusable or the path would not fit in MaxTempPathLength.
    static std::optional<TempFolder> Make();

    TempFolder(TempFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
    TempFolder& operator=(TempFolder&& other) noexcept {
        if (this != &other) {
            Remove();
            path_ = std::move(other.path_);
            other.path_.clear();
        }
        return *this;
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() { Remove(); }

    // The folder's path with its final separator; empty once removed.
    const std::string& Path() const { return path_; }
    bool Removed() const { return path_.empty(); }
    // Removes the folder and what it holds; nothing the second time.
    void Remove();

private:
    explicit TempFolder(std::string path) : path_(std::move(path)) {}
    std::string path_;
};

} // namespace platform
