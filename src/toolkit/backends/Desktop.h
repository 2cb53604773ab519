#pragma once

namespace toolkit {

// Whether the session has a desktop to show windows on: a Windows session always has one; elsewhere
// DISPLAY or WAYLAND_DISPLAY names it.
bool DesktopPresent();

} // namespace toolkit
