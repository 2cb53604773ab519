#pragma once
// A C stream that closes itself. A caller that must know whether the close succeeded (a write)
// takes the stream back with release() and closes it.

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

} // namespace platform
