#pragma once

#include <string>

namespace platform {

// Full path of the running executable. Throws std::system_error when it cannot be read.
std::string ExecutablePath();

// Folder of the running executable, ending in the system's separator.
std::string ExecutableDirectory();

} // namespace platform
