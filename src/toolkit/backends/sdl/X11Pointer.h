#pragma once

struct SDL_Window;

namespace toolkit {

// The pointer's screen position and whether a mouse button is held, asked of the X server that
// shows `window`. False when the window is not on X11.
bool QueryX11Pointer(SDL_Window* window, int& x, int& y, bool& buttonHeld);

} // namespace toolkit
