#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Every refusal of mkinstaller; its text is the message shown.
class BuildError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws BuildError naming the first of the package's files missing from the release folder.
void CheckReleaseFolder(const std::filesystem::path& releaseFolder);

// The setup package of a release folder: an ACE archive of one volume, solid, holding "kuv.ini"
// stored and the three pictures and the module compressed, in that order. Throws BuildError when
// a file is missing or the package cannot be written.
std::vector<std::uint8_t> BuildSetupPackage(const std::filesystem::path& releaseFolder);

// The installer: base with the package appended, its PackageOffset and PackageLength texts set to
// where the package lies. Throws BuildError when base is over 9,999,999 bytes, the package over
// 1,000,000 bytes, or base does not hold each location text exactly once.
std::vector<std::uint8_t> AppendPackage(std::vector<std::uint8_t> base, const std::vector<std::uint8_t>& package);
