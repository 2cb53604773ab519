#include "platform/TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

// The directory of this run, once made; process-wide, as the system's temp path is.
std::optional<std::string>& RunDirectory() {
    static std::optional<std::string> directory;
    return directory;
}

} // namespace

std::optional<std::string> SystemTempDirectory() {
    const char* fromEnvironment = std::getenv("TMPDIR");
    std::string path = (fromEnvironment != nullptr && *fromEnvironment != '\0') ? fromEnvironment : "/tmp";
    if (path.back() != '/') path += '/';
    if (path.size() > MaxTempPathLength) return std::nullopt;
    return path;
}

std::optional<std::string> TempDirectory() {
    std::optional<std::string>& directory = RunDirectory();
    if (directory) return directory;
    const std::optional<std::string> system = SystemTempDirectory();
    if (!system) return std::nullopt;
    std::string pattern = *system + "kuv-XXXXXX";
    if (pattern.size() + 1 > MaxTempPathLength) return std::nullopt;
    // mkdtemp makes the directory with mode 0700 and never reuses an existing name or follows a link.
    if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
    directory = pattern + '/';
    return directory;
}

void RemoveTempDirectory() {
    std::optional<std::string>& directory = RunDirectory();
    if (!directory) return;
    std::error_code ignored;
    std::filesystem::remove_all(*directory, ignored);
    directory.reset();
}

} // namespace platform
