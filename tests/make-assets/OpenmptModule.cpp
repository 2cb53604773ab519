/*
 * Wraps a libopenmpt module made from bytes in memory, collecting libopenmpt's log lines into the
 * object during loading. The destructor frees the module. Render reads interleaved stereo until
 * the requested length or the song's end. TakeOpenmptString copies and frees a string libopenmpt
 * returns, and Rms measures the loudness of a range of frames.
 */
#include "OpenmptModule.h"

#include <libopenmpt/libopenmpt.h>

#include <cmath>
#include <stdexcept>

namespace {
constexpr int32_t Rate = 44100;
constexpr std::size_t Channels = 2;
} // namespace

// `this` is passed as the logging context for Collect. log_ is declared before module_, so it is
// already built when libopenmpt logs during creation. Errors are ignored, and a failed load leaves
// module_ null, so Loaded() is false.
OpenmptModule::OpenmptModule(const std::vector<std::byte>& data)
    : module_(openmpt_module_create_from_memory2(data.data(), data.size(), Collect, this,
                                                 openmpt_error_func_ignore, nullptr, nullptr, nullptr,
                                                 nullptr)) {}

OpenmptModule::~OpenmptModule() {
    // module_ is null when loading failed.
    if (module_) openmpt_module_destroy(module_);
}

void OpenmptModule::Collect(const char* message, void* self) {
    static_cast<OpenmptModule*>(self)->log_.emplace_back(message);
}

std::string OpenmptModule::Metadata(const char* key) const {
    return TakeOpenmptString(openmpt_module_get_metadata(module_, key));
}

std::string TakeOpenmptString(const char* text) {
    // A null result becomes an empty string.
    std::string copy = text ? text : "";
    openmpt_free_string(text);
    return copy;
}

std::vector<int16_t> OpenmptModule::Render(double seconds) {
    // Fractions of a frame are dropped: 1.5 seconds gives 66,150 frames, and 132,300 samples
    // across both channels.
    const std::size_t frames = static_cast<std::size_t>(seconds * Rate);
    std::vector<int16_t> samples(frames * Channels);
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t rendered = openmpt_module_read_interleaved_stereo(module_, Rate, frames - done,
                                                                            samples.data() + done * Channels);
        // No frames read means the song has ended. The loop stops, and the resize below trims the
        // vector to what was read.
        if (rendered == 0) break;
        done += rendered;
    }
    samples.resize(done * Channels);
    return samples;
}

double Rms(const std::vector<int16_t>& samples, std::size_t firstFrame, std::size_t frames) {
    // Throws for an empty range or one that ends past the last frame.
    if ((firstFrame + frames) * Channels > samples.size() || frames == 0) throw std::out_of_range("Rms");
    double sum = 0;
    for (std::size_t i = firstFrame * Channels; i < (firstFrame + frames) * Channels; ++i) {
        const double value = samples[i];
        sum += value * value;
    }
    // Divides by the number of samples, so both channels count together.
    return std::sqrt(sum / static_cast<double>(frames * Channels));
}
