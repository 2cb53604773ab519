/*
 * Finds the system temporary directory, taken from TMPDIR or else /tmp, and makes a uniquely named
 * private folder inside it. Remove deletes that folder recursively. Every path returned ends in
 * '/' and is no longer than MaxTempPathLength, and on any failure the result is an empty optional.
 */
#include "platform/TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

std::optional<std::string> SystemTempDirectory() {
    const char* fromEnvironment = std::getenv("TMPDIR");
    std::string path = (fromEnvironment != nullptr && *fromEnvironment != '\0') ? fromEnvironment : "/tmp";
    // An empty TMPDIR has already fallen back to /tmp, so back() is safe here; for example, "/tmp"
    // becomes "/tmp/".
    if (path.back() != '/') path += '/';
    if (path.size() > MaxTempPathLength) return std::nullopt;
    return path;
}

std::optional<TempFolder> TempFolder::Make() {
    const std::optional<std::string> system = SystemTempDirectory();
    if (!system) return std::nullopt;
    std::string pattern = *system + "kuv-XXXXXX";
    // The +1 leaves room for the '/' appended when the folder is returned, so the returned path
    // also stays within MaxTempPathLength.
    if (pattern.size() + 1 > MaxTempPathLength) return std::nullopt;
    // mkdtemp makes the directory with mode 0700 and never reuses an existing name or follows a link.
    if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    return TempFolder(pattern + '/');
}

void TempFolder::Remove() {
    if (path_.empty()) return;
    std::error_code ignored;
    // Errors are ignored, and the path is cleared either way, so a second Remove does nothing.
    std::filesystem::remove_all(path_, ignored);
    path_.clear();
}

} // namespace platform
