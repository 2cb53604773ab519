#pragma once
#include <string>

namespace toolkit {

// SDL's key code as our key code (VK_ values, upper-case letters, digits); 0 for keys we ignore.
unsigned SdlKeyToVirtualKey(int sdlKey);
// SDL's modifier bits as shift-state bits.
unsigned SdlModsToShift(unsigned mods);
// UTF-8 text as 8-bit characters (Latin-1); characters beyond it become '?'.
std::string Utf8ToLatin1(const char* text);

} // namespace toolkit
