#include "toolkit/backends/sdl/NativeDisplay.h"

#include <SDL.h>

namespace toolkit {

bool QueryNativePointer(SDL_Window*, int&, int&, bool&) { return false; }

void WaitForEvents(SDL_Window*, int timeoutMs) { SDL_WaitEventTimeout(nullptr, timeoutMs); }

} // namespace toolkit
