/*
 * Implements Extractor directly on POSIX descriptors. Open creates the destination path and keeps
 * one descriptor to it for the extractor's life, and the destructor closes it. Extract resolves
 * the entry name without a Windows rule and walks folders from that descriptor with openat and
 * O_NOFOLLOW. A file's data goes through FileSink into an exclusively created temporary file,
 * which then gets its mode and times, is closed and is renamed over the final name; the temporary
 * name is removed on any failure. Finish applies the recorded directory times.
 */
#include "ace-extract/Extractor.h"

#include "ace-extract/EntryPath.h"
#include "ace/DosTime.h"
#include "platform/posix/FileDescriptor.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace kuv::ace {
namespace {

using platform::FileDescriptor;

std::string Reason(int error) {
    return std::strerror(error);
}

Result WriteFailure(int error, const std::string& what) {
    // Disk full and quota exceeded become DiskFull; every other errno becomes WriteError with its
    // strerror text.
    const bool full = error == ENOSPC || error == EDQUOT;
    return Result::Error(full ? ErrorCode::DiskFull : ErrorCode::WriteError, what + ": " + Reason(error));
}

// Opens (creating when asked) one directory below `parent` without following a symbolic link.
Result OpenDirectory(int parent, const std::string& name, bool create, FileDescriptor& out) {
    // At most two opens: a missing folder is created with mkdirat and opened again, accepting
    // EEXIST from a concurrent creator. A folder that vanishes a second time ends in the final
    // WriteError.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            out = FileDescriptor(fd);
            return Result::Success();
        }
        const int error = errno;
        // ELOOP comes from O_NOFOLLOW on a link and ENOTDIR from O_DIRECTORY on a non-folder; both
        // are UnsafePath.
        if (error == ELOOP || error == ENOTDIR)
            return Result::Error(ErrorCode::UnsafePath,
                                 name + " is a symbolic link or not a directory; not followed");
        if (error != ENOENT || !create) return WriteFailure(error, "cannot open directory " + name);
        if (::mkdirat(parent, name.c_str(), 0755) != 0 && errno != EEXIST)
            return WriteFailure(errno, "cannot create directory " + name);
    }
    return Result::Error(ErrorCode::WriteError, "cannot create directory " + name);
}

// Walks `count` components from the destination, creating them when asked.
Result WalkDirectories(int destination, const std::vector<std::string>& components, size_t count, bool create,
                       FileDescriptor& out) {
    // The walk starts from a duplicate so its moves never close destinationFd_. A count of 0
    // returns a descriptor of the destination itself, and out is untouched on failure.
    FileDescriptor current(::dup(destination));
    if (current.Get() < 0) return WriteFailure(errno, "cannot open the destination");
    for (size_t i = 0; i < count; ++i) {
        FileDescriptor next;
        Result result = OpenDirectory(current.Get(), components[i], create, next);
        if (!result.Ok()) return result;
        current = std::move(next);
    }
    out = std::move(current);
    return Result::Success();
}

timespec ToTimespec(uint32_t dosTime) {
    const DosTime time = DosTime::FromPacked(dosTime);
    std::tm civil{};
    // An invalid date becomes 1980-01-01, while the decoded time of day is kept; tm_isdst -1 below
    // lets mktime pick daylight saving.
    civil.tm_year = (time.valid ? time.year : 1980) - 1900;
    civil.tm_mon = (time.valid ? time.month : 1) - 1;
    civil.tm_mday = time.valid ? time.day : 1;
    civil.tm_hour = time.hour;
    civil.tm_min = time.minute;
    civil.tm_sec = time.second;
    civil.tm_isdst = -1; // stored times are the writer's local time
    return {std::mktime(&civil), 0};
}

class FileSink : public DataSink {
public:
    // fd is borrowed and the caller keeps and closes it; path names the entry in messages.
    FileSink(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    void Write(std::span<const uint8_t> bytes) override {
        while (!bytes.empty()) {
            const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
            // Retries after a signal and advances past partial writes; a zero-byte write is
            // reported as ENOSPC.
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) {
                const Result failure = WriteFailure(written < 0 ? errno : ENOSPC, "cannot write " + path_);
                Fail(failure.code, failure.message);
            }
            bytes = bytes.subspan(static_cast<size_t>(written));
        }
    }

private:
    int fd_;
    std::string path_;
};

} // namespace

Result Extractor::Open(const std::string& destination, std::unique_ptr<Extractor>& extractor) {
    // Create the destination's own path as given: it is the caller's choice, not archive data.
    std::string partial;
    for (size_t at = 0; at != std::string::npos;) {
        // Searching from at+1 skips a leading `/`, so for "/a/b" the prefixes are "/a" and "/a/b".
        // An existing prefix (EEXIST) is accepted, and a non-folder there makes the open below
        // fail.
        at = destination.find('/', at + 1);
        partial = destination.substr(0, at);
        if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return WriteFailure(errno, "cannot create " + partial);
    }
    // Opened as given, links included; only the folders below it are walked without following
    // links.
    const int fd = ::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return WriteFailure(errno, "cannot open " + destination);
    extractor.reset(new Extractor(fd));
    return Result::Success();
}

Extractor::~Extractor() {
    ::close(destinationFd_);
}

Result Extractor::Extract(Archive& archive) {
    const EntryInfo& entry = archive.Entry();
    std::vector<std::string> components;
    // No NameRule is passed, so only climbs above the destination are refused.
    Result resolved = ResolveEntryPath(entry.name, components);
    // This is set before the check, so a refused name shows the components resolved up to the
    // refusal.
    lastPath_ = JoinPath(components);
    if (!resolved.Ok()) return resolved;

    if (entry.IsDirectory()) {
        FileDescriptor directory;
        Result walked = WalkDirectories(destinationFd_, components, components.size(), true, directory);
        if (!walked.Ok()) return walked;
        // The destination itself (no components) is given no stored time.
        if (!components.empty()) directoryTimes_.push_back({components, entry.dosTime});
        return archive.Extract(nullptr);
    }
    // A file name that resolves to nothing, such as "a/..", has no final name to write and is
    // refused.
    if (components.empty())
        return Result::Error(ErrorCode::UnsafePath,
                             "refused " + entry.name + ": nothing of the name is left");

    FileDescriptor parent;
    // Only the parent folders are walked; the last component is the file's own name.
    Result walked = WalkDirectories(destinationFd_, components, components.size() - 1, true, parent);
    if (!walked.Ok()) return walked;

    const std::string& finalName = components.back();
    std::string tempName;
    FileDescriptor file;
    // The loop runs while file.Get() is negative, so its first attempt relies on a default
    // FileDescriptor holding a negative value. It retries only on EEXIST and gives up after
    // attempt 1001.
    for (unsigned attempt = 0; file.Get() < 0; ++attempt) {
        char suffix[32];
        std::snprintf(suffix, sizeof suffix, ".kuv%x-%x.tmp", static_cast<unsigned>(::getpid()), attempt);
        tempName = suffix;
        file = FileDescriptor(::openat(parent.Get(), tempName.c_str(),
                                       O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (file.Get() < 0 && (errno != EEXIST || attempt > 1000))
            return WriteFailure(errno, "cannot create a file beside " + lastPath_);
    }

    // The sink borrows the descriptor; file keeps ownership until Release.
    FileSink sink(file.Get(), lastPath_);
    Result result = archive.Extract(&sink);
    if (result.Ok()) {
        const timespec times[2] = {ToTimespec(entry.dosTime), ToTimespec(entry.dosTime)};
        const mode_t mode = (entry.attributes & ReadOnlyAttribute) ? 0444 : 0644;
        // Mode and times are set through the descriptor before close, so they land on the file
        // written rather than on whatever the name points to.
        if (::fchmod(file.Get(), mode) != 0 || ::futimens(file.Get(), times) != 0)
            result = WriteFailure(errno, "cannot set the attributes of " + lastPath_);
    }
    // Errors from close, such as delayed write failures, are reported; Release keeps
    // FileDescriptor from closing the descriptor a second time.
    if (result.Ok() && ::close(file.Release()) != 0)
        result = WriteFailure(errno, "cannot write " + lastPath_);
    // renameat within the parent replaces any file of the final name in one step; a link there is
    // replaced, not written through.
    if (result.Ok() && ::renameat(parent.Get(), tempName.c_str(), parent.Get(), finalName.c_str()) != 0)
        result = WriteFailure(errno, "cannot put " + lastPath_ + " in place");
    // Every failure after creation, including a failed rename, removes the temporary name, so no
    // partial file remains under it.
    if (!result.Ok()) ::unlinkat(parent.Get(), tempName.c_str(), 0);
    return result;
}

void Extractor::Finish() {
    // Deepest first, so setting a parent's time is not undone by touching a child.
    for (auto it = directoryTimes_.rbegin(); it != directoryTimes_.rend(); ++it) {
        FileDescriptor directory;
        // Walked without create, so a directory removed or replaced by a link since is skipped.
        if (!WalkDirectories(destinationFd_, it->components, it->components.size(), false, directory).Ok())
            continue;
        const timespec times[2] = {ToTimespec(it->dosTime), ToTimespec(it->dosTime)};
        ::futimens(directory.Get(), times);
    }
    // Cleared so a later Finish does not set the same times again.
    directoryTimes_.clear();
}

} // namespace kuv::ace
