#include "music/SdlPinning.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

namespace music {

// SDL as a shared library of the system (the sanitizer builds): its audio subsystem runs threads of
// its own (the device watcher) that outlive this library when a host unloads it without freeing
// the music first. SDL may have come into the process with this library, so it is kept mapped for
// the life of the process.
void KeepSdlLoaded() noexcept {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&SDL_InitSubSystem), &info) != 0 && info.dli_fname)
        dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace music
