#pragma once

#include <string>
#include <string_view>

namespace core {

// Creates a unique temporary file <prefix><hex>.TMP in tempDir and writes into it the bytes of the
// resource of the given type and name carried by the executable. Returns the file's full path.
// Throws std::runtime_error when the resource is missing, std::system_error when the file cannot be
// made or written (the empty file then stays, to be removed with the rest of the temporary files).
std::string StageResource(const std::string& tempDir, std::string_view prefix, std::string_view type,
                          std::string_view name);

} // namespace core
