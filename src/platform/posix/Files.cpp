/*
 * Thin POSIX wrappers for the platform's file operations: deleting a file, measuring free space,
 * checking for and making a directory, creating a file only when the name is new, and writing a
 * whole file. The yes/no queries report failure only through their return value. Creating and
 * writing a file throw std::system_error with the errno of the call that failed.
 */
#include "platform/Files.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <unistd.h>

namespace platform {

bool DeleteFile(const std::string& path) { return ::unlink(path.c_str()) == 0; }

std::optional<std::uint64_t> FreeDiskSpace(const std::string& path) {
    struct statvfs fileSystem {};
    if (::statvfs(path.c_str(), &fileSystem) != 0) return std::nullopt;
    // f_bavail counts the blocks an unprivileged caller may still use, in units of f_frsize; for
    // example, 1000 blocks of 4096 bytes give 4,096,000 bytes.
    return static_cast<std::uint64_t>(fileSystem.f_bavail) * fileSystem.f_frsize;
}

bool DirectoryExists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool CreateDirectory(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

bool CreateNewFile(const std::string& path) {
    // With O_CREAT, O_EXCL makes the open fail with EEXIST whenever the name already exists, even
    // as a link, so an existing file is never reused; that case alone returns false instead of
    // throwing.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        if (errno == EEXIST) return false;
        throw std::system_error(errno, std::generic_category(), "cannot create " + path);
    }
    ::close(fd);
    return true;
}

void WriteWholeFile(const std::string& path, std::span<const std::byte> bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) throw std::system_error(errno, std::generic_category(), "cannot open " + path);
    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t step = ::write(fd, bytes.data() + written, bytes.size() - written);
        // A write that returns zero is turned into EIO and treated as a failure, so the loop
        // cannot spin without making progress.
        if (step < 0 && errno == EINTR) continue;
        if (step <= 0) {
            int error = step < 0 ? errno : EIO;
            ::close(fd);
            throw std::system_error(error, std::generic_category(), "cannot write " + path);
        }
        written += static_cast<std::size_t>(step);
    }
    // The result of close is checked because a file system may report a deferred write error only
    // at close.
    if (::close(fd) != 0) throw std::system_error(errno, std::generic_category(), "cannot write " + path);
}

} // namespace platform
