#pragma once
// Names of the volumes of a set: name.ace, name.c00 .. name.c99, name.100 .. name.999.

#include <string>
#include <vector>

namespace kuv::ace {

// The names to try for the volume after `current`, the spelling whose letter case matches the
// first volume's extension first. Empty when the numbering has run out (after .999).
std::vector<std::string> NextVolumeNames(const std::string& current, const std::string& first);

} // namespace kuv::ace
