// The library's C entry points. They share one player; its destructor runs when the library is
// unloaded, so the device is closed even though callers never call BASSMOD_Free.
#include "interfaces/Bassmod.h"
#include "interfaces/Exported.h"
#include "music/ModulePlayer.h"
#include "platform/StdioFile.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

music::ModulePlayer player;

// Reads length bytes from offset (length 0: to the end of the file), or nothing when the file is
// unreadable, too large, or shorter than asked.
std::vector<std::byte> ReadModuleFile(const char* path, uint32_t offset, uint32_t length) {
    const platform::StdioFile file = platform::OpenStdioFile(path, "rb");
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0) return {};
    const long end = std::ftell(file.get());
    if (end < 0 || static_cast<unsigned long>(end) < offset) return {};
    const std::size_t available = static_cast<std::size_t>(end) - offset;
    const std::size_t wanted = length == 0 ? available : length;
    if (wanted == 0 || wanted > available || wanted > music::ModulePlayer::MaxModuleBytes) return {};
    if (std::fseek(file.get(), static_cast<long>(offset), SEEK_SET) != 0) return {};
    std::vector<std::byte> data(wanted);
    if (std::fread(data.data(), 1, wanted, file.get()) != wanted) return {};
    return data;
}

BassmodBool LoadModule(BassmodBool mem, const void* file, uint32_t offset, uint32_t length, uint32_t flags) {
    if (!file) return 0;
    const auto looping = (flags & BASSMOD_MUSIC_LOOP) ? music::Looping::On : music::Looping::Off;
    const auto ramping = (flags & BASSMOD_MUSIC_RAMP) ? music::VolumeRamping::On : music::VolumeRamping::Off;
    if (mem) {
        const auto* bytes = static_cast<const std::byte*>(file) + offset;
        return player.Load({bytes, length}, looping, ramping);
    }
    const std::vector<std::byte> data = ReadModuleFile(static_cast<const char*>(file), offset, length);
    return player.Load(data, looping, ramping);
}

} // namespace

KUV_EXPORT BassmodBool BASSMOD_Init(int32_t device, uint32_t freq, uint32_t /*flags*/) {
    return player.Init(device, freq);
}

// Reading the file allocates; a failed allocation is a failed load, never an exception through C.
KUV_EXPORT BassmodBool BASSMOD_MusicLoad(BassmodBool mem, const void* file, uint32_t offset, uint32_t length,
                                         uint32_t flags) {
    try {
        return LoadModule(mem, file, offset, length, flags);
    } catch (...) {
        return 0;
    }
}

KUV_EXPORT BassmodBool BASSMOD_MusicPlay() {
    return player.Play();
}

KUV_EXPORT BassmodBool BASSMOD_MusicStop() {
    return player.Stop();
}

KUV_EXPORT void BASSMOD_MusicFree() {
    player.FreeMusic();
}

KUV_EXPORT void BASSMOD_Free() {
    player.Shutdown();
}

// The entry points must keep the types the installer resolves them as.
static_assert(std::is_same_v<decltype(&BASSMOD_Init), TBassmodInit>);
static_assert(std::is_same_v<decltype(&BASSMOD_MusicLoad), TBassmodMusicLoad>);
static_assert(std::is_same_v<decltype(&BASSMOD_MusicPlay), TBassmodMusicPlay>);
static_assert(std::is_same_v<decltype(&BASSMOD_MusicStop), TBassmodMusicStop>);
static_assert(std::is_same_v<decltype(&BASSMOD_MusicFree), TBassmodMusicFree>);
static_assert(std::is_same_v<decltype(&BASSMOD_Free), TBassmodFree>);
