#include "toolkit/backends/sdl/NativeDisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

namespace toolkit {

bool QueryNativePointer(SDL_Window*, int&, int&, bool&) { return false; }

void WaitForEvents(SDL_Window*, int timeoutMs) { SDL_WaitEventTimeout(nullptr, timeoutMs); }

void ApplyNativeShape(SDL_Window* window, const TRegion& shape) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
    // A region's right and bottom edges are exclusive, as a TRect's are.
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    for (const TRect& rect : shape.Rects()) {
        HRGN part = ::CreateRectRgn(rect.Left, rect.Top, rect.Right, rect.Bottom);
        ::CombineRgn(region, region, part, RGN_OR);
        ::DeleteObject(part);
    }
    // The window owns the region once it is set.
    if (!::SetWindowRgn(info.info.win.window, region, TRUE)) ::DeleteObject(region);
}

} // namespace toolkit
