#include "platform/TempFile.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <system_error>
#include <unistd.h>

namespace platform {

namespace {

constexpr int MaxAttempts = 10000;

std::string HexName(std::string_view prefix, std::uint32_t number) {
    char hex[9];
    std::snprintf(hex, sizeof hex, "%X", static_cast<unsigned>(number));
    return std::string(prefix) + hex + ".TMP";
}

} // namespace

std::string CreateTempFile(const std::string& directory, std::string_view prefix) {
    // Start at a random number so that concurrent installers rarely probe the same names.
    std::random_device seed;
    std::uint32_t number = seed();
    for (int attempt = 0; attempt < MaxAttempts; ++attempt, ++number) {
        std::string path = directory + HexName(prefix, number);
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        if (errno != EEXIST) throw std::system_error(errno, std::generic_category(), "cannot create " + path);
    }
    throw std::system_error(EEXIST, std::generic_category(), "no free temporary file name in " + directory);
}

} // namespace platform
