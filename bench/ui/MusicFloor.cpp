// The floor under the installer's idle CPU: the same tracker module played the way the music
// library plays it (libopenmpt rendering 16-bit stereo at 44100 Hz into SDL audio callbacks of
// 2048 frames, looping, default volume ramping) and nothing else: no window, no slideshow.
//   bench_music_floor MODULE SECONDS
#include <SDL2/SDL.h>
#include <libopenmpt/libopenmpt.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// These must match the wanted audio spec below, because Render computes frame counts and sample
// offsets from them.
constexpr int Frequency = 44100;
constexpr int Channels = 2;

// SDL calls this on its audio thread to fill the whole buffer. Each frame is 2 channels of 2
// bytes, so 8192 bytes are 2048 frames.
void Render(void* userdata, Uint8* stream, int bytes) {
    auto* module = static_cast<openmpt_module*>(userdata);
    auto* out = reinterpret_cast<int16_t*>(stream);
    const std::size_t frames = static_cast<std::size_t>(bytes) / (Channels * sizeof(int16_t));
    std::size_t done = 0;
    while (done < frames) {
        // A read may return fewer frames than asked for, so the loop keeps asking for the rest.
        const std::size_t rendered =
            openmpt_module_read_interleaved_stereo(module, Frequency, frames - done, out + done * Channels);
        // A read that returns 0 would return 0 again, so the loop stops and the remainder is
        // filled with silence below.
        if (rendered == 0) break;
        done += rendered;
    }
    // Zeroing after `done` frames keeps SDL from playing whatever the buffer held before.
    std::memset(out + done * Channels, 0, (frames - done) * Channels * sizeof(int16_t));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MODULE SECONDS\n", argv[0]);
        return 2;
    }
    std::ifstream file(argv[1], std::ios::binary);
    // If the file cannot be opened, data is empty and module creation fails, giving "not a
    // module".
    const std::vector<char> data{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    openmpt_module* module = openmpt_module_create_from_memory2(data.data(), data.size(), openmpt_log_func_silent,
                                                                nullptr, openmpt_error_func_ignore, nullptr, nullptr,
                                                                nullptr, nullptr);
    if (!module) {
        std::fprintf(stderr, "%s: not a module\n", argv[1]);
        return 1;
    }
    // A repeat count of -1 loops the module forever, so rendering never runs dry during the timed
    // run.
    openmpt_module_set_repeat_count(module, -1);
    openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH, -1);

    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "no audio: %s\n", SDL_GetError());
        return 1;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = Frequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = Channels;
    wanted.samples = 2048;
    wanted.callback = Render;
    wanted.userdata = module;
    // With 0 allowed changes, SDL converts to exactly the wanted format, which is what Render
    // assumes.
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (!device) {
        std::fprintf(stderr, "cannot open the audio device: %s\n", SDL_GetError());
        return 1;
    }
    // Devices open paused. Unpausing starts the callbacks for the sleep that follows.
    SDL_PauseAudioDevice(device, 0);
    SDL_Delay(static_cast<Uint32>(std::atoi(argv[2])) * 1000);
    // The device is closed before the module is destroyed, because the callback renders from it.
    SDL_CloseAudioDevice(device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    openmpt_module_destroy(module);
    return 0;
}
