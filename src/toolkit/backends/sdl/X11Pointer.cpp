// Kept apart: Xlib's macros (None, Bool, Status) clash with ordinary names elsewhere.
#include "toolkit/backends/sdl/X11Pointer.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace toolkit {

bool QueryX11Pointer(SDL_Window* window, int& x, int& y, bool& buttonHeld) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Returns false, leaving x, y and buttonHeld untouched, when SDL cannot describe the window or
    // it is not on X11.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    ::Window root = 0, child = 0;
    int windowX = 0, windowY = 0;
    unsigned mask = 0;
    // Queried against the root window, so x and y are screen coordinates.
    if (!XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &mask))
        return false;
    // Only buttons one to three count as held.
    buttonHeld = (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
    return true;
}

} // namespace toolkit
