// One tracker module played through one SDL audio device. The device's callback renders the module
// on SDL's audio thread; everything it reads is changed only while that device is locked or closed.
#pragma once

#include <SDL2/SDL_audio.h>

#include <cstddef>
#include <cstdint>
#include <span>

struct openmpt_module;

namespace music {

enum class Looping { Off, On };
enum class VolumeRamping { Off, On };

class ModulePlayer {
public:
    // Modules larger than this are refused before anything is read.
    static constexpr std::size_t MaxModuleBytes = 32u << 20;

    ModulePlayer() = default;
    ~ModulePlayer();
    ModulePlayer(const ModulePlayer&) = delete;
    ModulePlayer& operator=(const ModulePlayer&) = delete;

    // Takes a reference on SDL's audio subsystem, kept until the music is freed; playing again
    // takes it anew. The device itself is open only while playing.
    bool Init(int32_t device, uint32_t frequency) noexcept;
    // Replaces the loaded module; false (and nothing loaded) when the data is not a module.
    bool Load(std::span<const std::byte> data, Looping looping, VolumeRamping ramping) noexcept;
    // Opens the default output device and starts the loaded module there.
    bool Play() noexcept;
    // Stops and closes the device; the module stays loaded.
    bool Stop() noexcept;
    // Closes the device, frees the module and gives back the audio subsystem reference.
    void FreeMusic() noexcept;
    // Everything FreeMusic does, then forgets Init.
    void Shutdown() noexcept;

private:
    static void FillAudio(void* player, Uint8* stream, int bytes);
    bool HoldAudio() noexcept;
    bool OpenDevice() noexcept;
    void CloseDevice() noexcept;

    bool audioHeld_ = false;
    // 0 until Init succeeds.
    int frequency_ = 0;
    SDL_AudioDeviceID device_ = 0;
    // Read by the audio thread; written only with the device locked or closed.
    openmpt_module* module_ = nullptr;
};

} // namespace music
