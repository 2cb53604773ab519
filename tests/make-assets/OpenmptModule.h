// A module loaded by libopenmpt for tests, with whatever libopenmpt logged while loading it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct openmpt_module;

class OpenmptModule {
public:
    explicit OpenmptModule(const std::vector<std::byte>& data);
    ~OpenmptModule();
    OpenmptModule(const OpenmptModule&) = delete;
    OpenmptModule& operator=(const OpenmptModule&) = delete;

    bool Loaded() const { return module_ != nullptr; }
    openmpt_module* Get() const { return module_; }
    const std::vector<std::string>& Log() const { return log_; }
    std::string Metadata(const char* key) const;
    // Renders this many seconds as interleaved 16-bit stereo at 44,100 Hz (less if the song ends).
    std::vector<int16_t> Render(double seconds);

private:
    static void Collect(const char* message, void* self);

    std::vector<std::string> log_;
    openmpt_module* module_ = nullptr;
};

// Copies a string libopenmpt handed over and frees it.
std::string TakeOpenmptString(const char* text);

// Root mean square of interleaved stereo samples over a range of frames.
double Rms(const std::vector<int16_t>& samples, std::size_t firstFrame, std::size_t frames);
