#include "music/ModulePlayer.h"

#include "music/SdlPinning.h"

#include <SDL2/SDL.h>
#include <libopenmpt/libopenmpt.h>

#include <cstring>

namespace music {

namespace {

// The system's default output device, the only one offered.
constexpr int32_t DefaultDevice = -1;
constexpr int MinFrequency = 8000;
constexpr int MaxFrequency = 192000;
constexpr int Channels = 2;
constexpr Uint16 BufferFrames = 2048;
// libopenmpt's own default ramping; 0 turns ramping off.
constexpr int32_t DefaultRamping = -1;
constexpr int32_t NoRamping = 0;
constexpr int32_t RepeatForever = -1;

} // namespace

// Runs while the library is being unloaded, under the dynamic loader's lock. Giving back the audio
// subsystem here would join SDL's device-watching thread, which may itself be waiting for that
// lock in dlopen; so only the device closes. A host that freed its music first (the installer
// does) holds nothing by now; otherwise SDL's own shutdown releases the subsystem.
ModulePlayer::~ModulePlayer() {
    CloseDevice();
    if (module_) openmpt_module_destroy(module_);
}

bool ModulePlayer::Init(int32_t device, uint32_t frequency) noexcept {
    if (frequency_ != 0 || device != DefaultDevice) return false;
    if (frequency < MinFrequency || frequency > MaxFrequency) return false;
    if (!HoldAudio()) return false;
    frequency_ = static_cast<int>(frequency);
    return true;
}

bool ModulePlayer::Load(std::span<const std::byte> data, Looping looping, VolumeRamping ramping) noexcept {
    if (frequency_ == 0 || data.empty() || data.size() > MaxModuleBytes) return false;
    openmpt_module* loaded =
        openmpt_module_create_from_memory2(data.data(), data.size(), openmpt_log_func_silent, nullptr,
                                           openmpt_error_func_ignore, nullptr, nullptr, nullptr, nullptr);
    if (loaded) {
        openmpt_module_set_repeat_count(loaded, looping == Looping::On ? RepeatForever : 0);
        openmpt_module_set_render_param(loaded, OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH,
                                        ramping == VolumeRamping::On ? DefaultRamping : NoRamping);
    }
    openmpt_module* previous = nullptr;
    if (device_) SDL_LockAudioDevice(device_);
    previous = module_;
    module_ = loaded;
    if (device_) SDL_UnlockAudioDevice(device_);
    if (previous) openmpt_module_destroy(previous);
    return loaded != nullptr;
}

bool ModulePlayer::Play() noexcept {
    if (frequency_ == 0 || !module_ || !HoldAudio()) return false;
    if (!device_ && !OpenDevice()) return false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

bool ModulePlayer::Stop() noexcept {
    if (!device_) return false;
    CloseDevice();
    return true;
}

void ModulePlayer::FreeMusic() noexcept {
    CloseDevice();
    if (module_) openmpt_module_destroy(module_);
    module_ = nullptr;
    if (audioHeld_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioHeld_ = false;
}

void ModulePlayer::Shutdown() noexcept {
    FreeMusic();
    frequency_ = 0;
}

bool ModulePlayer::HoldAudio() noexcept {
    if (audioHeld_) return true;
    KeepSdlLoaded();
    audioHeld_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return audioHeld_;
}

bool ModulePlayer::OpenDevice() noexcept {
    SDL_AudioSpec wanted{};
    wanted.freq = frequency_;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = Channels;
    wanted.samples = BufferFrames;
    wanted.callback = FillAudio;
    wanted.userdata = this;
    // No changes allowed: SDL converts to whatever the hardware takes, so the callback always
    // renders 16-bit stereo at the asked rate.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    return device_ != 0;
}

void ModulePlayer::CloseDevice() noexcept {
    // Closing waits for the audio thread, so the callback no longer runs afterwards.
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

void ModulePlayer::FillAudio(void* player, Uint8* stream, int bytes) {
    auto* self = static_cast<ModulePlayer*>(player);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const std::size_t frames = bytes > 0 ? static_cast<std::size_t>(bytes) / (Channels * sizeof(int16_t)) : 0;
    std::size_t done = 0;
    while (self->module_ && done < frames) {
        const std::size_t rendered = openmpt_module_read_interleaved_stereo(
            self->module_, self->frequency_, frames - done, out + done * Channels);
        if (rendered == 0) break;
        done += rendered;
    }
    std::memset(out + done * Channels, 0, (frames - done) * Channels * sizeof(int16_t));
}

} // namespace music
