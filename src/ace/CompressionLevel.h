#pragma once
// Compression quality levels, numbered as the file header's COMP_QUALITY field names them.
#include <cstdint>

namespace kuv::ace {

enum class CompressionLevel : uint8_t { Fastest = 1, Fast = 2, Normal = 3, Good = 4, Best = 5 };

} // namespace kuv::ace
