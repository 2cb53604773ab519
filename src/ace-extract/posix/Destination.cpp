/*
 * POSIX side of Destination. Every folder below the destination is reached with openat, relative
 * to the previous folder's descriptor and with O_NOFOLLOW, so a link planted in the tree is
 * refused rather than followed. PosixDestination::Walk yields a PosixFolder holding the reached
 * folder's descriptor. That folder creates a PosixTemporaryFile by exclusive openat. The file
 * later sets its mode and times on its own descriptor, then renameat moves it over the target name
 * in the same folder.
 */
#include "ace-extract/Destination.h"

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
    // ENOSPC and EDQUOT (quota exceeded) map to DiskFull, so callers can tell a full disk from
    // other write errors.
    const bool full = error == ENOSPC || error == EDQUOT;
    return Result::Error(full ? ErrorCode::DiskFull : ErrorCode::WriteError, what + ": " + Reason(error));
}

// Opens (creating when asked) one directory below `parent` without following a symbolic link.
Result OpenDirectory(int parent, const std::string& name, bool create, FileDescriptor& out) {
    // Two rounds at most: open, and on ENOENT with create, mkdirat then open again. EEXIST from
    // mkdirat is accepted because another process may create the folder in between. A folder that
    // vanishes again ends at the last return.
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0) {
            out = FileDescriptor(fd);
            return Result::Success();
        }
        const int error = errno;
        // O_NOFOLLOW makes a symbolic link give ELOOP, and O_DIRECTORY makes a plain file give
        // ENOTDIR; both count as UnsafePath, not as write errors.
        if (error == ELOOP || error == ENOTDIR)
            return Result::Error(ErrorCode::UnsafePath,
                                 name + " is a symbolic link or not a directory; not followed");
        if (error != ENOENT || !create) return WriteFailure(error, "cannot open directory " + name);
        if (::mkdirat(parent, name.c_str(), 0755) != 0 && errno != EEXIST)
            return WriteFailure(errno, "cannot create directory " + name);
    }
    return Result::Error(ErrorCode::WriteError, "cannot create directory " + name);
}

// Stored times are the writer's local time.
timespec ToTimespec(uint32_t dosTime) {
    const DosTime time = DosTime::FromPacked(dosTime);
    std::tm civil{};
    // An invalid packed date falls back to 1980-01-01, the DOS epoch, while the decoded hour,
    // minute and second are still used.
    civil.tm_year = (time.valid ? time.year : 1980) - 1900;
    civil.tm_mon = (time.valid ? time.month : 1) - 1;
    civil.tm_mday = time.valid ? time.day : 1;
    civil.tm_hour = time.hour;
    civil.tm_min = time.minute;
    civil.tm_sec = time.second;
    // -1 lets mktime decide whether daylight saving applied at that local time.
    civil.tm_isdst = -1;
    return {std::mktime(&civil), 0};
}

class PosixTemporaryFile : public TemporaryFile {
public:
    PosixTemporaryFile(int folder, FileDescriptor file, std::string tempName, std::string shownPath, uint32_t dosTime,
                       bool readOnly)
        : folder_(folder), file_(std::move(file)), tempName_(std::move(tempName)), shownPath_(std::move(shownPath)),
          dosTime_(dosTime), readOnly_(readOnly) {}
    ~PosixTemporaryFile() override {
        // Removal goes through the folder descriptor and the temporary name, never a full path.
        if (!placed_) ::unlinkat(folder_, tempName_.c_str(), 0);
    }

    void Write(std::span<const uint8_t> bytes) override {
        while (!bytes.empty()) {
            const ssize_t written = ::write(file_.Get(), bytes.data(), bytes.size());
            // A write interrupted by a signal is retried, and partial writes advance the span
            // until every byte is written.
            if (written < 0 && errno == EINTR) continue;
            // A write that returns 0 is reported as ENOSPC, the disk-full case.
            if (written <= 0) {
                const Result failure = WriteFailure(written < 0 ? errno : ENOSPC, "cannot write " + shownPath_);
                Fail(failure.code, failure.message);
            }
            bytes = bytes.subspan(static_cast<size_t>(written));
        }
    }

    Result PutInPlace(const std::string& name) override {
        const timespec times[2] = {ToTimespec(dosTime_), ToTimespec(dosTime_)};
        // Mode and times are set through the open descriptor before the close, so they apply to
        // the very file written, whatever the name points to.
        if (::fchmod(file_.Get(), readOnly_ ? 0444 : 0644) != 0 || ::futimens(file_.Get(), times) != 0)
            return WriteFailure(errno, "cannot set the attributes of " + shownPath_);
        // Release hands the descriptor to close, so a delayed write error shows up here and
        // FileDescriptor does not close it a second time.
        if (::close(file_.Release()) != 0) return WriteFailure(errno, "cannot write " + shownPath_);
        // renameat within one folder replaces any file at `name` in one step; a link at `name` is
        // replaced, not written through.
        if (::renameat(folder_, tempName_.c_str(), folder_, name.c_str()) != 0)
            return WriteFailure(errno, "cannot put " + shownPath_ + " in place");
        // This is set only after the rename, so after any earlier failure the destructor removes
        // the temporary name.
        placed_ = true;
        return Result::Success();
    }

private:
    int folder_; // borrowed from the folder, which outlives the file
    FileDescriptor file_;
    std::string tempName_;
    std::string shownPath_;
    uint32_t dosTime_;
    bool readOnly_;
    bool placed_ = false;
};

class PosixFolder : public DestinationFolder {
public:
    explicit PosixFolder(FileDescriptor fd) : fd_(std::move(fd)) {}

    Result CreateTemporaryFile(const std::string& shownPath, uint32_t dosTime, bool readOnly,
                               std::unique_ptr<TemporaryFile>& file) override {
        for (unsigned attempt = 0;; ++attempt) {
            char name[32];
            // Example: pid 0x1a2b at attempt 0 gives ".kuv1a2b-0.tmp". The longest name, with two
            // 8-digit fields, is 25 characters and fits the 32-byte buffer.
            std::snprintf(name, sizeof name, ".kuv%x-%x.tmp", static_cast<unsigned>(::getpid()), attempt);
            FileDescriptor created(
                ::openat(fd_.Get(), name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (created.Get() >= 0) {
                file = std::make_unique<PosixTemporaryFile>(fd_.Get(), std::move(created), name, shownPath, dosTime,
                                                            readOnly);
                return Result::Success();
            }
            // Only a name clash retries, and at most 1002 names are tried (attempts 0 to 1001).
            if (errno != EEXIST || attempt > 1000)
                return WriteFailure(errno, "cannot create a file beside " + shownPath);
        }
    }

    void SetTime(uint32_t dosTime) override {
        // The result of futimens is not checked; a folder whose time cannot be set keeps its
        // current one.
        const timespec times[2] = {ToTimespec(dosTime), ToTimespec(dosTime)};
        ::futimens(fd_.Get(), times);
    }

private:
    FileDescriptor fd_;
};

class PosixDestination : public Destination {
public:
    explicit PosixDestination(FileDescriptor fd) : fd_(std::move(fd)) {}

    // Any is enough here: resolution already splits on `/` and cuts at NUL, the only bytes a POSIX
    // name cannot hold.
    NameRule Names() const override { return NameRule::Any; }

    Result Walk(const std::vector<std::string>& components, size_t count, bool create,
                std::unique_ptr<DestinationFolder>& folder) override {
        // The walk starts from a duplicate, so stepping through the tree never closes the
        // destination's own descriptor. A count of 0 gives a folder for the destination itself,
        // and `folder` is untouched on failure.
        FileDescriptor current(::dup(fd_.Get()));
        if (current.Get() < 0) return WriteFailure(errno, "cannot open the destination");
        for (size_t i = 0; i < count; ++i) {
            FileDescriptor next;
            Result result = OpenDirectory(current.Get(), components[i], create, next);
            if (!result.Ok()) return result;
            current = std::move(next);
        }
        folder = std::make_unique<PosixFolder>(std::move(current));
        return Result::Success();
    }

private:
    FileDescriptor fd_;
};

} // namespace

Result Destination::Open(const std::string& path, std::unique_ptr<Destination>& destination) {
    std::string partial;
    for (size_t at = 0; at != std::string::npos;) {
        // The search starts at at+1, so a leading `/` gives no empty prefix: "/a/b" creates "/a"
        // then "/a/b", and "out/x" creates "out" then "out/x".
        at = path.find('/', at + 1);
        partial = path.substr(0, at);
        // EEXIST is accepted for every prefix, even one that exists as a plain file; the open
        // below then fails on it.
        if (!partial.empty() && ::mkdir(partial.c_str(), 0755) != 0 && errno != EEXIST)
            return WriteFailure(errno, "cannot create " + partial);
    }
    // The destination path is opened as given, links included; only the folders below it are
    // walked with O_NOFOLLOW.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.Get() < 0) return WriteFailure(errno, "cannot open " + path);
    destination = std::make_unique<PosixDestination>(std::move(fd));
    return Result::Success();
}

} // namespace kuv::ace
