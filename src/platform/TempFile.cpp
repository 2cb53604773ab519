/*
 * Creates a new empty temporary file, starting from a random number and counting upward. Each
 * number becomes uppercase hex between prefix and ".TMP", until CreateNewFile succeeds. Taken
 * names are skipped, and after MaxAttempts tries the call throws std::system_error.
 */
#include "platform/TempFile.h"

#include "platform/Files.h"

#include <cstdio>
#include <random>
#include <system_error>

namespace platform {

namespace {

constexpr int MaxAttempts = 10000;

std::string HexName(std::string_view prefix, std::uint32_t number) {
    // Eight hex digits (at most FFFFFFFF) plus the terminator.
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
        if (CreateNewFile(path)) return path;
    }
    throw std::system_error(std::make_error_code(std::errc::file_exists), "no free temporary file name in " + directory);
}

} // namespace platform
