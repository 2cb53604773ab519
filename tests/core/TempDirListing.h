/*
 * Lists a directory's file names in sorted order and counts names that look like the installer's
 * hex-numbered temporary files, so tests can compare directory contents exactly and count
 * leftovers.
 */
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// The names in a directory, sorted.
inline std::vector<std::string> Listing(const std::filesystem::path& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Whether name is <prefix><hex digits>.TMP, a staged or copied file of the installer.
inline bool IsTempName(const std::string& name, const std::string& prefix) {
    // The strict size test needs at least one character between prefix and ".TMP": with prefix
    // "ab", "ab.TMP" (6 <= 6) is rejected and "ab1F.TMP" passes. The suffix match is
    // case-sensitive, so ".tmp" never counts.
    if (name.size() <= prefix.size() + 4 || name.rfind(prefix, 0) != 0 || !name.ends_with(".TMP")) return false;
    std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - 4);
    return std::all_of(digits.begin(), digits.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

inline int CountTempNames(const std::vector<std::string>& names, const std::string& prefix) {
    return static_cast<int>(std::count_if(names.begin(), names.end(), [&](const auto& n) { return IsTempName(n, prefix); }));
}
