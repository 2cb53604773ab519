#include "core/TempFileDeletion.h"

#include "platform/Files.h"

#include <dirent.h>
#include <memory>

namespace core {

namespace {

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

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
        if (entryName != name && SameIgnoringCase(entryName, name) &&
            platform::DeleteFile(directory + std::string(entryName)))
            return true;
    }
    return false;
}

} // namespace core
