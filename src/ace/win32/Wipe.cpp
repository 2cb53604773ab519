/*
 * Zeroes memory with SecureZeroMemory, which the compiler keeps.
 */
#include "ace/Wipe.h"

#include <windows.h>

namespace kuv::ace {

void Wipe(std::span<std::byte> bytes) { ::SecureZeroMemory(bytes.data(), bytes.size()); }

} // namespace kuv::ace
