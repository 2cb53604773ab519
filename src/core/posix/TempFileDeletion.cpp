/*
 * Deletes one file whose name matches while ignoring ASCII case. It first tries the exact name,
 * then scans the directory with opendir and readdir and deletes the first entry that matches.
 */
#include "core/TempFileDeletion.h"

#include "core/AsciiCase.h"
#include "platform/Files.h"

#include <dirent.h>
#include <memory>

namespace core {

namespace {

// Lets unique_ptr close the directory stream on every return path.
struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

} // namespace

bool DeleteFileIgnoringCase(const std::string& directory, std::string_view name) {
    if (name.empty()) return false;
    if (platform::DeleteFile(directory + std::string(name))) return true;

    std::unique_ptr<DIR, DirectoryCloser> listing(::opendir(directory.c_str()));
    if (!listing) return false;
    while (const dirent* entry = ::readdir(listing.get())) {
        std::string_view entryName = entry->d_name;
        // The exact name is skipped because the direct delete already tried it; if deleting a
        // match fails, the scan moves on to later matches.
        if (entryName != name && SameIgnoringAsciiCase(entryName, name) &&
            platform::DeleteFile(directory + std::string(entryName)))
            return true;
    }
    return false;
}

} // namespace core
