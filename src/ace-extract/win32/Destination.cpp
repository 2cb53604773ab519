/*
 * Places extracted entries under a destination directory on Windows without following links.
 * Destination::Open resolves the destination path and creates it. WindowsDestination::Walk then
 * descends through an entry's folder components, optionally creating them, and keeps each one open
 * inside the WindowsFolder it returns. The folder creates uniquely named temporary files beside
 * the entry. Data goes in through WindowsTemporaryFile::Write, and PutInPlace stamps the time,
 * closes the file and renames it over the final name. A temporary file never put in place is
 * deleted when it is destroyed.
 */
#include "ace-extract/Destination.h"

#include "ace/DosTime.h"
#include "platform/win32/WideText.h"
#include "platform/win32/WindowsApi.h"

#include <cstdio>
#include <utility>

namespace kuv::ace {
namespace {

using platform::Narrow;
using platform::SystemMessage;

// A kernel handle that closes itself.
class Handle {
public:
    // Defaults to INVALID_HANDLE_VALUE, the value CreateFileW returns on failure, so an empty
    // Handle and a failed open both read as not Valid.
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    // Swaps rather than closes: the handle this object held moves into the source, whose
    // destructor then closes it.
    Handle& operator=(Handle&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Returns true when there is nothing to close; otherwise the object is emptied before
    // CloseHandle, so the destructor never closes the same handle twice.
    bool Close() { return !Valid() || ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)); }

private:
    HANDLE handle_;
};

// Only the two disk-full codes become DiskFull; every other code becomes WriteError, with the
// system message appended to what.
Result WriteFailure(DWORD error, const std::string& what) {
    const bool full = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
    return Result::Error(full ? ErrorCode::DiskFull : ErrorCode::WriteError, what + ": " + SystemMessage(error));
}

// Names are UTF-8 when they read as UTF-8 (archives made on other systems), otherwise text in
// the OEM code page, as DOS and Windows archivers store them.
std::wstring WideName(const std::string& name) {
    // UTF-8 is tried with MB_ERR_INVALID_CHARS, so an invalid sequence makes the size query return
    // 0 and the loop falls back to the OEM code page, which has no such check. An empty name, or
    // one that neither page converts, gives an empty string.
    const int size = static_cast<int>(name.size());
    for (const UINT codePage : {static_cast<UINT>(CP_UTF8), static_cast<UINT>(CP_OEMCP)}) {
        const DWORD flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
        // This first call only measures the length; the second fills a string of exactly that
        // size.
        const int length = ::MultiByteToWideChar(codePage, flags, name.data(), size, nullptr, 0);
        if (length <= 0) continue;
        std::wstring wide(static_cast<std::size_t>(length), L'\0');
        ::MultiByteToWideChar(codePage, flags, name.data(), size, wide.data(), length);
        return wide;
    }
    return {};
}

// Opens a directory itself, never what a junction or symbolic link points to. The handle does not
// share deletion, so nobody can rename or replace the directory while it is held.
Handle OpenDirectoryItself(const std::wstring& path, DWORD access) {
    return Handle(::CreateFileW(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
}

// A failed query counts as not plain, so callers refuse the path rather than continue.
bool IsPlainDirectory(const Handle& handle) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(handle.Get(), &info)) return false;
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// Stored times are the writer's local time.
FILETIME ToFileTime(uint32_t dosTime) {
    // An invalid packed date falls back to 1 January 1980, while the decoded hour, minute and
    // second are kept.
    const DosTime time = DosTime::FromPacked(dosTime);
    SYSTEMTIME local{};
    local.wYear = static_cast<WORD>(time.valid ? time.year : 1980);
    local.wMonth = static_cast<WORD>(time.valid ? time.month : 1);
    local.wDay = static_cast<WORD>(time.valid ? time.day : 1);
    local.wHour = static_cast<WORD>(time.hour);
    local.wMinute = static_cast<WORD>(time.minute);
    local.wSecond = static_cast<WORD>(time.second);
    SYSTEMTIME universal{};
    FILETIME result{};
    // If converting through the current time zone fails, the local fields are converted as if they
    // were already UTC.
    if (!::TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal) || !::SystemTimeToFileTime(&universal, &result))
        ::SystemTimeToFileTime(&local, &result);
    return result;
}

class WindowsTemporaryFile : public TemporaryFile {
public:
    WindowsTemporaryFile(Handle file, std::wstring folderPath, std::wstring tempPath, std::string shownPath,
                         uint32_t dosTime, bool readOnly)
        : file_(std::move(file)), folderPath_(std::move(folderPath)), tempPath_(std::move(tempPath)),
          shownPath_(std::move(shownPath)), dosTime_(dosTime), readOnly_(readOnly) {}
    // Closes first, because the file was opened without delete sharing and could not be removed
    // while still open.
    ~WindowsTemporaryFile() override {
        file_.Close();
        if (!placed_) ::DeleteFileW(tempPath_.c_str());
    }

    void Write(std::span<const uint8_t> bytes) override {
        while (!bytes.empty()) {
            // WriteFile takes a DWORD count, so each call is capped at 1 GiB and the span advances
            // by the bytes actually written; 3 GiB takes at least three calls.
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
            DWORD written = 0;
            if (!::WriteFile(file_.Get(), bytes.data(), chunk, &written, nullptr) || written == 0) {
                // A call that wrote nothing and reported no error is treated as a full disk.
                const DWORD error = written == 0 && ::GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : ::GetLastError();
                const Result failure = WriteFailure(error, "cannot write " + shownPath_);
                Fail(failure.code, failure.message);
            }
            bytes = bytes.subspan(written);
        }
    }

    // The time is set through the still-open handle, then the close is checked, and only after
    // both succeed is the file renamed; any early return leaves deletion to the destructor.
    Result PutInPlace(const std::string& name) override {
        const FILETIME time = ToFileTime(dosTime_);
        if (!::SetFileTime(file_.Get(), nullptr, &time, &time))
            return WriteFailure(::GetLastError(), "cannot set the attributes of " + shownPath_);
        if (!file_.Close()) return WriteFailure(::GetLastError(), "cannot write " + shownPath_);
        const std::wstring finalPath = folderPath_ + L'\\' + WideName(name);
        // A read-only file in the way is replaced like any other, as a rename does on POSIX.
        const DWORD existing = ::GetFileAttributesW(finalPath.c_str());
        if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY) &&
            !(existing & FILE_ATTRIBUTE_DIRECTORY))
            ::SetFileAttributesW(finalPath.c_str(), existing & ~FILE_ATTRIBUTE_READONLY);
        // MOVEFILE_REPLACE_EXISTING lets one rename overwrite an existing file of that name.
        if (!::MoveFileExW(tempPath_.c_str(), finalPath.c_str(), MOVEFILE_REPLACE_EXISTING))
            return WriteFailure(::GetLastError(), "cannot put " + shownPath_ + " in place");
        // The temporary name no longer exists, so the destructor must not delete it, even if
        // setting read-only below fails.
        placed_ = true;
        // SetFileAttributesW replaces every attribute, so read-only becomes the file's only
        // attribute.
        if (readOnly_ && !::SetFileAttributesW(finalPath.c_str(), FILE_ATTRIBUTE_READONLY))
            return WriteFailure(::GetLastError(), "cannot set the attributes of " + shownPath_);
        return Result::Success();
    }

private:
    Handle file_;
    std::wstring folderPath_;
    std::wstring tempPath_;
    std::string shownPath_;
    uint32_t dosTime_;
    bool readOnly_;
    // Set once the rename has succeeded.
    bool placed_ = false;
};

// The folders from the destination down to one entry's folder, held open while it lives so that
// none of them can be swapped for a link in between.
class WindowsFolder : public DestinationFolder {
public:
    WindowsFolder(std::wstring path, std::vector<Handle> held) : path_(std::move(path)), held_(std::move(held)) {}

    // Names the file .kuv<process id>-<attempt>.tmp in hex inside path_ and counts up while a name
    // is taken. CREATE_NEW never reuses an existing file, and share mode 0 keeps others out. Any
    // other error, or a taken name on attempt 1001, which is the 1002nd try, ends in failure.
    Result CreateTemporaryFile(const std::string& shownPath, uint32_t dosTime, bool readOnly,
                               std::unique_ptr<TemporaryFile>& file) override {
        for (unsigned attempt = 0;; ++attempt) {
            wchar_t suffix[32];
            std::swprintf(suffix, 32, L"\\.kuv%lx-%x.tmp", ::GetCurrentProcessId(), attempt);
            std::wstring tempPath = path_ + suffix;
            Handle created(::CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
            // Read at once, before any other call can overwrite the thread's last error.
            const DWORD error = ::GetLastError();
            if (created.Valid()) {
                file = std::make_unique<WindowsTemporaryFile>(std::move(created), path_, std::move(tempPath),
                                                              shownPath, dosTime, readOnly);
                return Result::Success();
            }
            if (error != ERROR_FILE_EXISTS || attempt > 1000)
                return WriteFailure(error, "cannot create a file beside " + shownPath);
        }
    }

    // Reopens the folder itself for attribute writes; a folder that cannot be opened keeps its
    // time, and no error is reported.
    void SetTime(uint32_t dosTime) override {
        const Handle writable = OpenDirectoryItself(path_, FILE_WRITE_ATTRIBUTES);
        const FILETIME time = ToFileTime(dosTime);
        if (writable.Valid()) ::SetFileTime(writable.Get(), nullptr, &time, &time);
    }

private:
    std::wstring path_;
    // Never read; it only keeps the directory handles open for as long as this folder lives.
    std::vector<Handle> held_;
};

class WindowsDestination : public Destination {
public:
    explicit WindowsDestination(std::wstring path) : path_(std::move(path)) {}

    // Names Windows would read as something else (streams, devices, trailing dots) are refused.
    NameRule Names() const override { return NameRule::PlainWindowsName; }

    // Builds the path from path_ one component at a time, for the first count components only, so
    // a file entry can stop at its parent. With create set, a missing level is made and an
    // existing one is accepted. Each level is opened without following reparse points and refused
    // with UnsafePath unless it is a plain directory. With count 0 the folder is the destination
    // itself, holding no handles.
    Result Walk(const std::vector<std::string>& components, size_t count, bool create,
                std::unique_ptr<DestinationFolder>& folder) override {
        std::wstring path = path_;
        std::vector<Handle> held;
        for (size_t i = 0; i < count; ++i) {
            const std::string& name = components[i];
            path += L'\\';
            path += WideName(name);
            if (create && !::CreateDirectoryW(path.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
                return WriteFailure(::GetLastError(), "cannot create directory " + name);
            Handle directory = OpenDirectoryItself(path, FILE_READ_ATTRIBUTES);
            if (!directory.Valid()) return WriteFailure(::GetLastError(), "cannot open directory " + name);
            if (!IsPlainDirectory(directory))
                return Result::Error(ErrorCode::UnsafePath,
                                     name + " is a link, a junction or not a directory; not followed");
            held.push_back(std::move(directory));
        }
        folder = std::make_unique<WindowsFolder>(std::move(path), std::move(held));
        return Result::Success();
    }

private:
    std::wstring path_; // full path, without a trailing separator
};

} // namespace

// With no buffer, GetFullPathNameW returns the size including the terminator; a successful second
// call returns the length without it, so any result other than length - 1 is a failure.
Result Destination::Open(const std::string& path, std::unique_ptr<Destination>& destination) {
    const std::wstring given = platform::Widen(path);
    const DWORD length = ::GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    std::wstring full(length, L'\0');
    if (length == 0 || ::GetFullPathNameW(given.c_str(), length, full.data(), nullptr) + 1 != length)
        return WriteFailure(::GetLastError(), "cannot open " + path);
    full.pop_back(); // the terminator
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
    // Each prefix after the root ("C:\", "\\server\share\") in turn; existing ones are fine.
    for (size_t at = full.find_first_of(L"\\/", full.starts_with(L"\\\\") ? 2 : 0); at != std::wstring::npos;) {
        // For C:\a\b the first separator is at 2, so C:\a is created, then the whole C:\a\b once
        // at becomes npos. A UNC path is searched from past its leading two backslashes.
        at = full.find_first_of(L"\\/", at + 1);
        const std::wstring partial = full.substr(0, at);
        // Failures on intermediate prefixes are ignored, and so is access denied even on the full
        // path; the attribute check below decides whether the directory is usable.
        if (!::CreateDirectoryW(partial.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS &&
            ::GetLastError() != ERROR_ACCESS_DENIED && at == std::wstring::npos)
            return WriteFailure(::GetLastError(), "cannot create " + Narrow(partial));
    }
    // An existing path that is not a directory is reported as ERROR_DIRECTORY, so the message
    // still carries a system error.
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return WriteFailure(attributes == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_DIRECTORY,
                            "cannot open " + path);
    destination = std::make_unique<WindowsDestination>(std::move(full));
    return Result::Success();
}

} // namespace kuv::ace
