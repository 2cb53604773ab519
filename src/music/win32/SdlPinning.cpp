#include "music/SdlPinning.h"

namespace music {

// On Windows this library carries its own SDL, and the installer frees the music before it unloads
// the library and deletes its file: pinning it would keep that file in use until the process ends.
void KeepSdlLoaded() noexcept {}

} // namespace music
