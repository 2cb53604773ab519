#pragma once
// acetool c: creates an archive from files and directories.

#include "ace/Result.h"

#include <span>

namespace kuv::acetool {

// `arguments` follow the command letter: ARCHIVE [options] FILES/DIRS...
ace::Result Create(std::span<char* const> arguments);

} // namespace kuv::acetool
