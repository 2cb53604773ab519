#pragma once
#include <memory>

#include "toolkit/base/Backend.h"

namespace toolkit {

// The back end for this run. KUV_BACKEND=headless or KUV_BACKEND=sdl chooses one outright;
// otherwise, on Windows, sdl; elsewhere a display (DISPLAY or WAYLAND_DISPLAY) means sdl, and no
// display at all raises an error rather than running invisibly.
std::unique_ptr<TBackend> CreateBackend();

} // namespace toolkit
