#pragma once
// acetool l: the entries of an archive as a table, in detail (-v) or as JSON (--json).

#include <span>

namespace kuv::acetool {

// `arguments` follow the command letter. Returns the exit code.
int List(std::span<char* const> arguments);

} // namespace kuv::acetool
