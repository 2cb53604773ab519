#pragma once

namespace music {

// Keeps SDL in the process for good where it must outlive this library (posix/, win32/ say why).
void KeepSdlLoaded() noexcept;

} // namespace music
