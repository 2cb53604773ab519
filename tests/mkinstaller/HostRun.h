#pragma once

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <sys/wait.h>

// What a command printed (standard output and error) and its exit status (-1 when it did not exit).
struct Outcome {
    int status;
    std::string output;
};

inline Outcome Execute(const std::string& command) {
    std::FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (pipe == nullptr) return {-1, ""};
    std::string output;
    std::array<char, 4096> chunk;
    while (std::size_t got = std::fread(chunk.data(), 1, chunk.size(), pipe)) output.append(chunk.data(), got);
    int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

inline std::string Quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Whether the host program fits below the package offset's seven digits. The sanitizer build's
// does not (its instrumented code is several times larger); the optimised build runs those tests.
inline bool HostFitsThePackageOffset(const std::filesystem::path& host) {
    return std::filesystem::file_size(host) <= 9'999'999;
}
