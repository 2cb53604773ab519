#pragma once

#include "core/PackageLocation.h"

#include <cstddef>
#include <span>
#include <string>

namespace core {

// The size of the buffer the whole setup package passes through.
inline constexpr std::size_t PackageBufferSize = 1'000'000;

// Copies the package that lies in source at location into target (created, or emptied), in one
// piece through buffer. Both files are closed, source first, on every path. Throws
// std::runtime_error: "Cannot open file <source>", "Cannot create file <target>", "Stream read
// error" when source ends before the package does, and a plain refusal when the package is larger
// than the buffer (nothing is read then) or a location text is not a number.
void CopyPackageFile(const std::string& source, const PackageLocation& location, const std::string& target,
                     std::span<std::byte> buffer);

} // namespace core
