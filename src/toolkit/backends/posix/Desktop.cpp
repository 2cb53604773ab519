/*
 * Reports a desktop when DISPLAY or WAYLAND_DISPLAY is set and non-empty.
 */
#include "toolkit/backends/Desktop.h"

#include <cstdlib>

namespace toolkit {

bool DesktopPresent() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

} // namespace toolkit
