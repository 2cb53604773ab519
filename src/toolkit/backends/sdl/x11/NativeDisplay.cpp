// Kept apart: Xlib's macros (None, Bool, Status) clash with ordinary names elsewhere.
#include "toolkit/backends/sdl/NativeDisplay.h"

#include "platform/Library.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <optional>
#include <poll.h>

namespace toolkit {

namespace {

// The two Xlib calls made here, from the same libX11 that SDL loads at run time: linking it would
// keep the installer from starting where it is missing (where SDL then runs without X11 anyway).
struct TXlib {
    platform::Library Library;
    decltype(&::XQueryPointer) QueryPointer = nullptr;
    decltype(&::XEventsQueued) EventsQueued = nullptr;
};

const TXlib* Xlib() {
    static const std::optional<TXlib> xlib = []() -> std::optional<TXlib> {
        auto library = platform::Library::LoadSystem("libX11.so.6");
        if (!library) return std::nullopt;
        TXlib loaded{std::move(*library)};
        loaded.QueryPointer = reinterpret_cast<decltype(loaded.QueryPointer)>(loaded.Library.Resolve("XQueryPointer"));
        loaded.EventsQueued = reinterpret_cast<decltype(loaded.EventsQueued)>(loaded.Library.Resolve("XEventsQueued"));
        if (!loaded.QueryPointer || !loaded.EventsQueued) return std::nullopt;
        return loaded;
    }();
    return xlib ? &*xlib : nullptr;
}

Display* X11DisplayOf(SDL_Window* window) {
    if (!window) return nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
    return info.info.x11.display;
}

} // namespace

bool QueryNativePointer(SDL_Window* window, int& x, int& y, bool& buttonHeld) {
    Display* display = X11DisplayOf(window);
    const TXlib* xlib = Xlib();
    if (!display || !xlib) return false;
    ::Window root = 0, child = 0;
    int windowX = 0, windowY = 0;
    unsigned mask = 0;
    if (!xlib->QueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &windowX, &windowY, &mask))
        return false;
    buttonHeld = (mask & (Button1Mask | Button2Mask | Button3Mask)) != 0;
    return true;
}

void WaitForEvents(SDL_Window* window, int timeoutMs) {
    Display* display = X11DisplayOf(window);
    const TXlib* xlib = Xlib();
    if (!display || !xlib) {
        SDL_WaitEventTimeout(nullptr, timeoutMs);
        return;
    }
    SDL_PumpEvents();
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
    // Events Xlib has read already would never make the connection readable again.
    if (xlib->EventsQueued(display, QueuedAfterFlush) > 0) return;
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, timeoutMs);
}

void ApplyNativeShape(SDL_Window*, const TRegion&) {}

} // namespace toolkit
