#pragma once

#include <optional>
#include <string>

namespace platform {

// Longest temporary directory path we accept, separator included (the fixed buffers of the
// staging code hold this many characters plus a terminator).
inline constexpr std::size_t MaxTempPathLength = 260;

// The temporary directory ($TMPDIR, or /tmp when it is unset or empty), always ending in '/'.
// Empty when the path would not fit in MaxTempPathLength characters.
std::optional<std::string> TempDirectory();

} // namespace platform
