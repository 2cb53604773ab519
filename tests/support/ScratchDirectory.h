#pragma once

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>

// A fresh directory under the system's temporary folder, removed with everything in it at the end
// of the test.
class ScratchDirectory {
public:
    ScratchDirectory() {
#ifdef _WIN32
        // The user's own temporary folder; a name nobody has taken.
        std::random_device seed;
        for (int attempt = 0; path_.empty() && attempt < 100; ++attempt) {
            const auto candidate = std::filesystem::temp_directory_path() / ("kuv-test-" + std::to_string(seed()));
            if (std::filesystem::create_directory(candidate)) path_ = candidate;
        }
        if (path_.empty()) throw std::runtime_error("cannot make a scratch directory");
#else
        std::string pattern = (std::filesystem::temp_directory_path() / "kuv-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
#endif
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    const std::filesystem::path& Path() const { return path_; }
    // The directory as text, ending in '/' (which Windows reads as a separator too).
    std::string Slashed() const { return path_.string() + "/"; }

private:
    std::filesystem::path path_;
};
