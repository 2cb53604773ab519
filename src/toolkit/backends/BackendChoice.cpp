/*
 * Chooses the back end from KUV_BACKEND: "headless" or "sdl" picks one outright, and any other
 * non-empty value is an error. With no choice made, SDL is used when a desktop is present;
 * otherwise an exception explains how to run without one.
 */
#include "toolkit/backends/BackendChoice.h"

#include <cstdlib>
#include <string>

#include "toolkit/backends/Desktop.h"
#include "toolkit/backends/headless/HeadlessBackend.h"
#include "toolkit/backends/sdl/SdlBackend.h"
#include "toolkit/classes/Exception.h"

namespace toolkit {

std::unique_ptr<TBackend> CreateBackend() {
    const char* chosen = std::getenv("KUV_BACKEND");
    // An unset variable and an empty one are treated the same and both fall through to detection.
    const std::string name = chosen ? chosen : "";
    if (name == "headless") return std::make_unique<THeadlessBackend>();
    if (name == "sdl") return std::make_unique<TSdlBackend>();
    if (!name.empty()) throw Exception("Unknown back end " + name + " (KUV_BACKEND is headless or sdl)");
    if (DesktopPresent()) return std::make_unique<TSdlBackend>();
    throw Exception("No display found (DISPLAY is not set); set KUV_BACKEND=headless to run without one");
}

} // namespace toolkit
