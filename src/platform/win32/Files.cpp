/*
 * Windows versions of the platform file operations. UTF-8 paths are widened to UTF-16 and passed
 * to the W functions. Failures that throw become std::system_error built from GetLastError with
 * the system category.
 */
#include "platform/Files.h"

#include "platform/StdioFile.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WindowsApi.h"

#include <algorithm>
#include <system_error>

namespace platform {

namespace {

// Must run directly after the failing call, before any other call can change the thread's last
// error.
[[noreturn]] void ThrowLastError(const std::string& what) {
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(), what);
}

} // namespace

bool DeleteFile(const std::string& path) { return ::DeleteFileW(Widen(path).c_str()) != 0; }

std::optional<std::uint64_t> FreeDiskSpace(const std::string& path) {
    ULARGE_INTEGER available;
    // This is the space free to the calling user, which can be less than the volume's total free
    // space when quotas apply.
    if (!::GetDiskFreeSpaceExW(Widen(path).c_str(), &available, nullptr, nullptr)) return std::nullopt;
    return available.QuadPart;
}

bool DirectoryExists(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(Widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool CreateDirectory(const std::string& path) { return ::CreateDirectoryW(Widen(path).c_str(), nullptr) != 0; }

bool CreateNewFile(const std::string& path) {
    // The folder's inherited access applies: on Windows the temporary folder is the user's own.
    HANDLE file = ::CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        // Both codes are accepted as meaning that the name already exists; only then is false
        // returned instead of throwing.
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) return false;
        ThrowLastError("cannot create " + path);
    }
    ::CloseHandle(file);
    return true;
}

// _wfopen takes the path as UTF-16, so names outside the ANSI code page still open; a failed open
// hands StdioFile a null FILE*.
StdioFile OpenStdioFile(const char* path, const char* mode) {
    return StdioFile(::_wfopen(Widen(path).c_str(), Widen(mode).c_str()));
}

void WriteWholeFile(const std::string& path, std::span<const std::byte> bytes) {
    HANDLE file = ::CreateFileW(Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE) ThrowLastError("cannot open " + path);
    std::size_t written = 0;
    while (written < bytes.size()) {
        // WriteFile takes a DWORD count, so the bytes are written in pieces of at most 2^30 bytes;
        // for example, 3.5 GiB takes four calls.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
        DWORD step = 0;
        // A successful call that writes zero bytes is treated as an error, so the loop cannot spin
        // without progress.
        if (!::WriteFile(file, bytes.data() + written, chunk, &step, nullptr) || step == 0) {
            // The error is saved and restored around CloseHandle, which may overwrite the last
            // error before ThrowLastError reads it.
            const DWORD error = ::GetLastError();
            ::CloseHandle(file);
            ::SetLastError(error);
            ThrowLastError("cannot write " + path);
        }
        written += step;
    }
    if (!::CloseHandle(file)) ThrowLastError("cannot write " + path);
}

} // namespace platform
