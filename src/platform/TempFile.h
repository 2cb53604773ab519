#pragma once

#include <string>
#include <string_view>

namespace platform {

// Creates a new empty file named <prefix><hex>.TMP in directory (which ends in '/') and returns its
// full path. The file is made with O_CREAT|O_EXCL and mode 0600, so every call yields a name that
// did not exist before, whatever files earlier runs left behind.
// Throws std::system_error when no file can be created.
std::string CreateTempFile(const std::string& directory, std::string_view prefix);

} // namespace platform
