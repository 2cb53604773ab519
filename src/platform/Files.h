#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace platform {

// Deletes one file. False when it did not exist or could not be removed.
bool DeleteFile(const std::string& path);

// True when path names an existing directory (after following links).
bool DirectoryExists(const std::string& path);

// Creates one directory (its parent must exist), mode 0777 less the umask. False on failure,
// including when it already exists.
bool CreateDirectory(const std::string& path);

// Replaces the content of the file at path with bytes, creating it when missing.
// Throws std::system_error on failure.
void WriteWholeFile(const std::string& path, std::span<const std::byte> bytes);

} // namespace platform
