#pragma once

namespace toolkit {

// SDL's key code as our key code (VK_ values, upper-case letters, digits); 0 for keys we ignore.
unsigned SdlKeyToVirtualKey(int sdlKey);
// SDL's modifier bits as shift-state bits.
unsigned SdlModsToShift(unsigned mods);

} // namespace toolkit
