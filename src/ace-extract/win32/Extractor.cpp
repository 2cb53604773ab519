/*
 * Extracts an archive's current entry into a destination directory on Windows without following
 * links. Extractor::Open resolves and creates the destination. Extract turns the entry's name into
 * path components and walks its folders, holding each level open in a HeldPath. It writes the data
 * through FileSink into a uniquely named temporary file, then renames that file over the final
 * name. Directory entries are created at once, but their times are only recorded, and Finish
 * applies them once all entries have been written.
 */
#include "ace-extract/Extractor.h"

#include "ace-extract/EntryPath.h"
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
    // An empty Handle holds INVALID_HANDLE_VALUE, CreateFileW's failure value, so Valid is false
    // for both.
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~Handle() { Close(); }
    Handle(Handle&& other) noexcept : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    // Swapping hands the old handle to the moved-from temporary, which closes it; Extract relies
    // on this when it reassigns file on each attempt.
    Handle& operator=(Handle&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // Empties the object before CloseHandle, so a second Close or the destructor is a no-op that
    // returns true.
    bool Close() { return !Valid() || ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)); }

private:
    HANDLE handle_;
};

// Only the two disk-full codes map to DiskFull; everything else becomes WriteError, with the
// system text appended.
Result WriteFailure(DWORD error, const std::string& what) {
    const bool full = error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
    return Result::Error(full ? ErrorCode::DiskFull : ErrorCode::WriteError, what + ": " + SystemMessage(error));
}

// Names are UTF-8 when they read as UTF-8 (archives made on other systems), otherwise text in
// the OEM code page, as DOS and Windows archivers store them.
std::wstring WideName(const std::string& name) {
    // Strict UTF-8 is tried first, so invalid sequences fall through to the OEM code page; an
    // empty or unconvertible name yields an empty string.
    const int size = static_cast<int>(name.size());
    for (const UINT codePage : {static_cast<UINT>(CP_UTF8), static_cast<UINT>(CP_OEMCP)}) {
        const DWORD flags = codePage == CP_UTF8 ? MB_ERR_INVALID_CHARS : 0;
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

// A failed query counts as not plain, so the walk refuses instead of going on.
bool IsPlainDirectory(const Handle& handle) {
    BY_HANDLE_FILE_INFORMATION info;
    if (!::GetFileInformationByHandle(handle.Get(), &info)) return false;
    return (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
           (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
}

// The directories from the destination down to one entry's folder, held open while the entry is
// written so that none of them can be swapped for a link in between.
struct HeldPath {
    // Full path of the deepest directory walked so far.
    std::wstring path;
    // One open handle per walked level, top first.
    std::vector<Handle> held;
};

// Resets out, so a reused HeldPath starts again from destination. Only the first count components
// are walked, with missing ones created when create is set, and any reparse point or non-directory
// yields UnsafePath. On failure, out holds the levels opened so far.
Result WalkDirectories(const std::wstring& destination, const std::vector<std::string>& components, size_t count,
                       bool create, HeldPath& out) {
    out.path = destination;
    out.held.clear();
    for (size_t i = 0; i < count; ++i) {
        const std::string& name = components[i];
        out.path += L'\\';
        out.path += WideName(name);
        if (create && !::CreateDirectoryW(out.path.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return WriteFailure(::GetLastError(), "cannot create directory " + name);
        Handle directory = OpenDirectoryItself(out.path, FILE_READ_ATTRIBUTES);
        if (!directory.Valid()) return WriteFailure(::GetLastError(), "cannot open directory " + name);
        if (!IsPlainDirectory(directory))
            return Result::Error(ErrorCode::UnsafePath, name + " is a link, a junction or not a directory; not followed");
        out.held.push_back(std::move(directory));
    }
    return Result::Success();
}

// Stored times are the writer's local time.
FILETIME ToFileTime(uint32_t dosTime) {
    // An invalid packed date becomes 1 January 1980, keeping the decoded clock time; if
    // local-to-UTC conversion fails, the local fields are taken as UTC.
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
    if (!::TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal) || !::SystemTimeToFileTime(&universal, &result))
        ::SystemTimeToFileTime(&local, &result);
    return result;
}

// Writes to a handle borrowed from Extract, which keeps ownership and closes it.
class FileSink : public DataSink {
public:
    FileSink(HANDLE file, std::string path) : file_(file), path_(std::move(path)) {}
    void Write(std::span<const uint8_t> bytes) override {
        while (!bytes.empty()) {
            // WriteFile's count is a DWORD, so each call is capped at 1 GiB; the span advances by
            // the bytes actually written.
            const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 30));
            DWORD written = 0;
            if (!::WriteFile(file_, bytes.data(), chunk, &written, nullptr) || written == 0) {
                // A write that reports no error but writes nothing is treated as a full disk.
                const DWORD error = written == 0 && ::GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : ::GetLastError();
                const Result failure = WriteFailure(error, "cannot write " + path_);
                Fail(failure.code, failure.message);
            }
            bytes = bytes.subspan(written);
        }
    }

private:
    HANDLE file_;
    // Entry path, used only in error messages.
    std::string path_;
};

} // namespace

Result Extractor::Open(const std::string& destination, std::unique_ptr<Extractor>& extractor) {
    // Create the destination's own path as given: it is the caller's choice, not archive data.
    const std::wstring given = platform::Widen(destination);
    // The size query counts the terminator and the filling call does not, so success returns
    // exactly length - 1.
    const DWORD length = ::GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    std::wstring full(length, L'\0');
    if (length == 0 || ::GetFullPathNameW(given.c_str(), length, full.data(), nullptr) + 1 != length)
        return WriteFailure(::GetLastError(), "cannot open " + destination);
    // After this, trailing separators are trimmed down to no fewer than three characters, which
    // keeps a root such as C:\.
    full.pop_back(); // the terminator
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
    // Each prefix after the root ("C:\", "\\server\share\") in turn; existing ones are fine.
    for (size_t at = full.find_first_of(L"\\/", full.starts_with(L"\\\\") ? 2 : 0); at != std::wstring::npos;) {
        // Each step creates the prefix up to the next separator and ends with the whole path when
        // at becomes npos; for D:\x\y that is D:\x, then D:\x\y.
        at = full.find_first_of(L"\\/", at + 1);
        const std::wstring partial = full.substr(0, at);
        // Only a failure on the full path counts, and even there access denied is ignored, because
        // the attribute check below decides.
        if (!::CreateDirectoryW(partial.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS &&
            ::GetLastError() != ERROR_ACCESS_DENIED && at == std::wstring::npos)
            return WriteFailure(::GetLastError(), "cannot create " + Narrow(partial));
    }
    const DWORD attributes = ::GetFileAttributesW(full.c_str());
    // An existing non-directory is reported as ERROR_DIRECTORY.
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return WriteFailure(attributes == INVALID_FILE_ATTRIBUTES ? ::GetLastError() : ERROR_DIRECTORY,
                            "cannot open " + destination);
    extractor.reset(new Extractor(std::move(full)));
    return Result::Success();
}

Extractor::~Extractor() = default;

// Stops at the first failure, in this order: resolve, walk, create the temporary file, extract,
// stamp, close, rename, set read-only.
Result Extractor::Extract(Archive& archive) {
    const EntryInfo& entry = archive.Entry();
    std::vector<std::string> components;
    Result resolved = ResolveEntryPath(entry.name, components);
    // Set before the check, so a caller can name the rejected entry even when resolution fails.
    lastPath_ = JoinPath(components);
    if (!resolved.Ok()) return resolved;

    HeldPath parent;
    if (entry.IsDirectory()) {
        // Walks every component with create set, so the directory is made and checked for links in
        // one pass.
        Result walked = WalkDirectories(destination_, components, components.size(), true, parent);
        if (!walked.Ok()) return walked;
        // Only the time is kept, for Finish; an entry that resolves to the destination itself
        // records nothing.
        if (!components.empty()) directoryTimes_.push_back({components, entry.dosTime});
        // No sink is given, since a directory has no data to write.
        return archive.Extract(nullptr);
    }
    // With no components there is no last name to write the file under.
    if (components.empty())
        return Result::Error(ErrorCode::UnsafePath, "refused " + entry.name + ": nothing of the name is left");

    // Walks one level less, so the last component becomes the file's name rather than a directory.
    Result walked = WalkDirectories(destination_, components, components.size() - 1, true, parent);
    if (!walked.Ok()) return walked;

    const std::wstring finalPath = parent.path + L'\\' + WideName(components.back());
    std::wstring tempPath;
    Handle file;
    // Tries .kuv<pid>-<attempt>.tmp names in hex until CREATE_NEW succeeds, giving up on any error
    // other than an existing name, or after attempt 1000.
    for (unsigned attempt = 0; !file.Valid(); ++attempt) {
        wchar_t suffix[32];
        std::swprintf(suffix, 32, L"\\.kuv%lx-%x.tmp", ::GetCurrentProcessId(), attempt);
        tempPath = parent.path + suffix;
        file = Handle(::CreateFileW(tempPath.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr));
        // Read before anything else can change the last error.
        const DWORD error = ::GetLastError();
        if (!file.Valid() && (error != ERROR_FILE_EXISTS || attempt > 1000))
            return WriteFailure(error, "cannot create a file beside " + lastPath_);
    }

    FileSink sink(file.Get(), lastPath_);
    Result result = archive.Extract(&sink);
    if (result.Ok()) {
        const FILETIME time = ToFileTime(entry.dosTime);
        // Set through the still-open handle, before it is closed.
        if (!::SetFileTime(file.Get(), nullptr, &time, &time))
            result = WriteFailure(::GetLastError(), "cannot set the attributes of " + lastPath_);
    }
    // A checked close comes first, then an unchecked one, so the handle is closed on failure paths
    // too before the file is renamed or deleted.
    if (result.Ok() && !file.Close()) result = WriteFailure(::GetLastError(), "cannot write " + lastPath_);
    file.Close();
    if (result.Ok()) {
        // A read-only file in the way is replaced like any other, as a rename does on POSIX.
        const DWORD existing = ::GetFileAttributesW(finalPath.c_str());
        if (existing != INVALID_FILE_ATTRIBUTES && (existing & FILE_ATTRIBUTE_READONLY) &&
            !(existing & FILE_ATTRIBUTE_DIRECTORY))
            ::SetFileAttributesW(finalPath.c_str(), existing & ~FILE_ATTRIBUTE_READONLY);
        if (!::MoveFileExW(tempPath.c_str(), finalPath.c_str(), MOVEFILE_REPLACE_EXISTING))
            result = WriteFailure(::GetLastError(), "cannot put " + lastPath_ + " in place");
    }
    // Any failure removes the temporary file; the final name changes only if the rename succeeded.
    if (!result.Ok()) {
        ::DeleteFileW(tempPath.c_str());
        return result;
    }
    // Applied after the rename, and as the file's only attribute.
    if ((entry.attributes & ReadOnlyAttribute) && !::SetFileAttributesW(finalPath.c_str(), FILE_ATTRIBUTE_READONLY))
        return WriteFailure(::GetLastError(), "cannot set the attributes of " + lastPath_);
    return result;
}

// Each recorded directory is walked again without creating anything, so one removed or replaced by
// a link in the meantime is skipped rather than followed. Failures to open or stamp are ignored,
// and the list is emptied afterwards.
void Extractor::Finish() {
    // Deepest first, so setting a parent's time is not undone by touching a child.
    for (auto it = directoryTimes_.rbegin(); it != directoryTimes_.rend(); ++it) {
        HeldPath directory;
        if (!WalkDirectories(destination_, it->components, it->components.size(), false, directory).Ok()) continue;
        const Handle writable = OpenDirectoryItself(directory.path, FILE_WRITE_ATTRIBUTES);
        const FILETIME time = ToFileTime(it->dosTime);
        if (writable.Valid()) ::SetFileTime(writable.Get(), nullptr, &time, &time);
    }
    directoryTimes_.clear();
}

} // namespace kuv::ace
