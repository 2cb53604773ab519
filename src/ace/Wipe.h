#pragma once
// Overwrites secrets (passwords, keys, cipher state) in a way the compiler may not drop as a dead
// store.

#include <cstddef>
#include <span>
#include <string>

namespace kuv::ace {

void Wipe(std::span<std::byte> bytes);

// Wipes the string's characters, then empties it.
void Wipe(std::string& text);

} // namespace kuv::ace
