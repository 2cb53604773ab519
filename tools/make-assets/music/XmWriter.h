// Serialises an xm::Module into the bytes of an XM file (format version 1.04).
#pragma once

#include "XmModule.h"

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace xm {

// A module the format cannot hold (too many of something, a name too long, a loop outside its
// sample, notes out of range).
class InvalidModule : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

std::vector<std::byte> WriteXm(const Module& module);
void WriteXmFile(const Module& module, const std::filesystem::path& path);

} // namespace xm
