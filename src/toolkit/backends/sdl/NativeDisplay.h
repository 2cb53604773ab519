#pragma once
// What the back end asks of the window system beneath SDL: the X server on Linux, Windows itself.

#include "toolkit/canvas/Region.h"

struct SDL_Window;

namespace toolkit {

// The pointer's screen position and whether a mouse button is held, asked of the X server that
// shows `window`. False when the window is not on X11 (and on Windows, where SDL's global mouse
// state asks the system itself): the caller then asks SDL.
bool QueryNativePointer(SDL_Window* window, int& x, int& y, bool& buttonHeld);

// Sleeps until SDL has an event queued, the X connection that shows `window` has input, or
// `timeoutMs` has passed; the events stay queued. Without a window, or off X11, SDL's own wait
// (on Windows, a wait for the thread's messages).
//
// SDL's own wait is avoided on X11: SDL 2.26 remembers the window it would wake itself through
// after that window is destroyed, and the next event it queues is then sent to a window that no
// longer exists, which ends the process with a BadWindow error.
void WaitForEvents(SDL_Window* window, int timeoutMs);

// Cuts `window` to exactly `shape` (window coordinates) after SDL has shaped it. SDL 2.26's Windows
// shaper widens every rectangle of the mask by a pixel to the right and below, so the window there
// takes its region from the rectangles themselves. On X11 SDL's shape is exact: nothing to do.
void ApplyNativeShape(SDL_Window* window, const TRegion& shape);

} // namespace toolkit
