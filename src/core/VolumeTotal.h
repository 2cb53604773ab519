#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace core {

// N, the number of volumes: the text of NumberOfZips with surrounding blanks and control characters
// removed, read as a decimal integer. Empty when that is not a whole number of at least 1 that fits
// in 32 bits ("ERROR", "0", "abc", "-3", "4x").
std::optional<std::int32_t> VolumeTotal(std::string_view numberOfZips);

} // namespace core
