#pragma once
// A C stream that closes itself. A caller that must know whether the close succeeded (a write)
// takes the stream back with release() and closes it.

#include <cstdint>
#include <cstdio>
#include <memory>

namespace platform {

struct StdioFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using StdioFile = std::unique_ptr<std::FILE, StdioFileCloser>;

// Opens a UTF-8 path.
#ifdef _WIN32
StdioFile OpenStdioFile(const char* path, const char* mode);
#else
inline StdioFile OpenStdioFile(const char* path, const char* mode) { return StdioFile(std::fopen(path, mode)); }
#endif

// Moves to a byte offset from the start, beyond 2 GiB too; false on failure.
inline bool SeekStdioFile(std::FILE* file, std::uint64_t offset) {
#ifdef _WIN32
    return _fseeki64(file, static_cast<long long>(offset), SEEK_SET) == 0;
#else
    return fseeko(file, static_cast<off_t>(offset), SEEK_SET) == 0;
#endif
}

} // namespace platform
