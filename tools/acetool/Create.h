#pragma once
// acetool c: creates an archive from files and directories.

#include <span>

namespace kuv::acetool {

// `arguments` follow the command letter: ARCHIVE, options and paths. Returns the exit code.
int Create(std::span<char* const> arguments);

} // namespace kuv::acetool
