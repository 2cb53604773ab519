/*
 * Zeroes memory with explicit_bzero, which the compiler keeps.
 */
#include "ace/Wipe.h"

#include <string.h>

namespace kuv::ace {

void Wipe(std::span<std::byte> bytes) { ::explicit_bzero(bytes.data(), bytes.size()); }

} // namespace kuv::ace
