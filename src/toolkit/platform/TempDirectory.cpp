/*
 * Resolves the temporary directory; the length limit applies after the slash is added, so a
 * 260-character $TMPDIR without one yields nothing.
 */
#include "toolkit/platform/TempDirectory.h"

#include <cstdlib>

namespace platform {

std::optional<std::string> TempDirectory() {
    const char* fromEnvironment = std::getenv("TMPDIR");
    std::string path = (fromEnvironment != nullptr && *fromEnvironment != '\0') ? fromEnvironment : "/tmp";
    if (path.back() != '/') path += '/';
    if (path.size() > MaxTempPathLength) return std::nullopt;
    return path;
}

} // namespace platform
