#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// Longest temporary directory path we accept, separator included (the fixed buffers of the
// staging code hold this many characters plus a terminator).
inline constexpr std::size_t MaxTempPathLength = 260;

// The system's temporary folder ($TMPDIR, or /tmp when it is unset or empty), always ending in '/'.
// Empty when the path would not fit in MaxTempPathLength characters. Every user and program shares
// it, so nothing of ours lives there directly: see TempDirectory.
std::optional<std::string> SystemTempDirectory();

// This run's own temporary directory, ending in '/': made with mode 0700 inside the system's folder
// at the first call, and the same path at every later call until RemoveTempDirectory. Fixed file
// names are safe in it, as no other program or user reads, plants or deletes files there, and two
// runs at once each have their own. Empty when the system's folder is unusable or the path would not
// fit in MaxTempPathLength characters.
std::optional<std::string> TempDirectory();

// Removes this run's temporary directory with whatever is still in it (links are removed, not
// followed), and forgets it: the next TempDirectory makes a new one. Nothing when none was made.
void RemoveTempDirectory();

} // namespace platform
