#include "platform/TempDirectory.h"

#include "platform/win32/WideText.h"
#include "platform/win32/WindowsApi.h"

#include <cstdio>
#include <random>

namespace platform {

namespace {

// Removes a folder and what is in it. Links and junctions are removed themselves, never entered,
// so nothing outside the folder is touched; read-only files are made writable first.
void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = folder + L"\\" + name;
            const DWORD attributes = found.dwFileAttributes;
            const bool directory = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            if (directory && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
                RemoveTree(path);
                continue;
            }
            if (attributes & FILE_ATTRIBUTE_READONLY)
                ::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
            if (directory) ::RemoveDirectoryW(path.c_str());
            else ::DeleteFileW(path.c_str());
        } while (::FindNextFileW(search, &found));
        ::FindClose(search);
    }
    ::RemoveDirectoryW(folder.c_str());
}

} // namespace

std::optional<std::string> SystemTempDirectory() {
    // GetTempPathW answers the user's own folder (TMP, TEMP, USERPROFILE, ...), ending in '\'.
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = ::GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) return std::nullopt;
    std::string path = Narrow({buffer, length});
    if (path.back() != '\\' && path.back() != '/') path += '\\';
    if (path.size() > MaxTempPathLength) return std::nullopt;
    return path;
}

std::optional<TempFolder> TempFolder::Make() {
    const std::optional<std::string> system = SystemTempDirectory();
    if (!system) return std::nullopt;
    // A fresh name each time, made only when it did not exist: a folder another program made, or
    // left, is never taken over.
    std::random_device seed;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[16];
        std::snprintf(name, sizeof name, "kuv-%06X", static_cast<unsigned>(seed() & 0xFFFFFF));
        const std::string path = *system + name;
        if (path.size() + 1 > MaxTempPathLength) return std::nullopt;
        if (::CreateDirectoryW(Widen(path).c_str(), nullptr)) return TempFolder(path + '\\');
        if (::GetLastError() != ERROR_ALREADY_EXISTS) return std::nullopt;
    }
    return std::nullopt;
}

void TempFolder::Remove() {
    if (path_.empty()) return;
    std::wstring folder = Widen(path_);
    folder.pop_back();
    RemoveTree(folder);
    path_.clear();
}

} // namespace platform
