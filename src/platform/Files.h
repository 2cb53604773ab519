#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// The separator the system writes between folders, and every character it reads as one.
#ifdef _WIN32
inline constexpr char PathSeparator = '\\';
inline constexpr std::string_view PathSeparators = "\\/";
#else
inline constexpr char PathSeparator = '/';
inline constexpr std::string_view PathSeparators = "/";
#endif

// Deletes one file. False when it did not exist or could not be removed.
bool DeleteFile(const std::string& path);

// True when path names an existing directory (after following links).
bool DirectoryExists(const std::string& path);

// The bytes this user may still write on the file system that holds path (statvfs's available
// blocks, GetDiskFreeSpaceExW's free bytes available to the caller). Empty when path is not there.
std::optional<std::uint64_t> FreeDiskSpace(const std::string& path);

// Creates one directory (its parent must exist), mode 0777 less the umask. False on failure,
// including when it already exists.
bool CreateDirectory(const std::string& path);

// Creates an empty file at path only when nothing of that name exists (never through a link),
// readable and writable by this user only. False when the name exists; throws std::system_error
// on any other failure.
bool CreateNewFile(const std::string& path);

// Replaces the content of the file at path with bytes, creating it when missing.
// Throws std::system_error on failure.
void WriteWholeFile(const std::string& path, std::span<const std::byte> bytes);

} // namespace platform
