#include "music/SdlPinning.h"

namespace music {

// SDL is linked into this library (the shipped builds): pinning it would pin the library itself,
// so unloading it would neither close the device nor, on Windows, free its file for deletion. The
// installer frees the music before it unloads the library, which gives back SDL's audio first.
void KeepSdlLoaded() noexcept {}

} // namespace music
