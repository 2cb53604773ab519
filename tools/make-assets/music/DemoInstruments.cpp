#include "DemoInstruments.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace demo {

namespace {

// Pitched samples are synthesised at four times the XM base rate and played two octaves up, so
// C-4 replays them at 33,452 Hz; a period of 128 frames is then C-4 (2 cents flat, mended by
// the finetune).
constexpr double SampleRate = 8363.0 * 4;
constexpr int8_t RelativeNote = 24;
constexpr int8_t Finetune = 2;
constexpr int Period = 128;
constexpr double TwoPi = 2 * std::numbers::pi;

// A small deterministic noise source, so every build writes the same file.
class Noise {
public:
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_ = 0x2545F491u;
};

std::vector<int16_t> Normalise(const std::vector<double>& wave, double peak) {
    double largest = 0;
    for (double value : wave) largest = std::max(largest, std::abs(value));
    const double scale = largest > 0 ? peak * 32767.0 / largest : 0;
    std::vector<int16_t> pcm(wave.size());
    std::transform(wave.begin(), wave.end(), pcm.begin(),
                   [scale](double value) { return static_cast<int16_t>(std::lround(value * scale)); });
    return pcm;
}

// A sum of harmonics of a base frequency given in cycles per frame. Callers choose a frame count
// that holds whole cycles of every harmonic, so the sample loops without a seam.
std::vector<double> Harmonics(int frames, double cyclesPerFrame, const std::vector<double>& amplitudes,
                              const std::vector<double>& phases) {
    std::vector<double> wave(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        double value = 0;
        for (std::size_t h = 0; h < amplitudes.size(); ++h) {
            const double harmonic = static_cast<double>(h + 1);
            value += amplitudes[h] * std::sin(TwoPi * harmonic * cyclesPerFrame * i + phases[h]);
        }
        wave[static_cast<std::size_t>(i)] = value;
    }
    return wave;
}

xm::Sample PitchedSample(const char* name, std::vector<int16_t> pcm) {
    xm::Sample sample;
    sample.name = name;
    sample.loop = xm::SampleLoop::Forward;
    sample.loopStart = 0;
    sample.loopLength = static_cast<uint32_t>(pcm.size());
    sample.pcm = std::move(pcm);
    sample.relativeNote = RelativeNote;
    sample.finetune = Finetune;
    return sample;
}

xm::Sample DrumSample(const char* name, const std::vector<double>& wave, xm::SampleDepth depth) {
    xm::Sample sample;
    sample.name = name;
    sample.pcm = Normalise(wave, 0.95);
    sample.depth = depth;
    sample.relativeNote = RelativeNote;
    return sample;
}

xm::Instrument WithOneSample(const char* name, xm::Sample sample) {
    xm::Instrument instrument;
    instrument.name = name;
    instrument.samples.push_back(std::move(sample));
    return instrument;
}

int Frames(double seconds) {
    return static_cast<int>(seconds * SampleRate);
}

} // namespace

// Three saw-like voices a few cents apart, harmonics rolled off steeply: a soft, slowly beating
// pad. The loop holds a whole number of cycles of each voice.
xm::Instrument MakePad() {
    constexpr int CyclesInLoop = 256;
    constexpr int Frames = Period * CyclesInLoop;
    constexpr int HarmonicCount = 10;
    Noise noise;
    std::vector<double> wave(Frames, 0.0);
    for (int detune : {-1, 0, 1}) {
        std::vector<double> amplitudes, phases;
        for (int h = 1; h <= HarmonicCount; ++h) {
            amplitudes.push_back(1.0 / std::pow(h, 1.6));
            phases.push_back(TwoPi * (noise.Next() + 1) / 2);
        }
        const double cyclesPerFrame = static_cast<double>(CyclesInLoop + detune) / Frames;
        const std::vector<double> voice = Harmonics(Frames, cyclesPerFrame, amplitudes, phases);
        for (int i = 0; i < Frames; ++i)
            wave[static_cast<std::size_t>(i)] += voice[static_cast<std::size_t>(i)];
    }
    xm::Instrument pad = WithOneSample("Soft pad", PitchedSample("pad", Normalise(wave, 0.9)));
    pad.volumeEnvelope.points = {{0, 0}, {14, 64}, {40, 50}, {90, 0}};
    pad.volumeEnvelope.sustain = 2;
    pad.fadeout = 600;
    pad.vibrato = {0, 40, 3, 6};
    return pad;
}

// A rounded saw with a sine an octave down under it; plucked by its envelope.
xm::Instrument MakeBass() {
    constexpr int Cycles = 4;
    std::vector<double> amplitudes, phases;
    for (int h = 1; h <= 14; ++h) {
        amplitudes.push_back((h % 2 ? 1.0 : 0.6) / std::pow(h, 1.3));
        phases.push_back(0);
    }
    std::vector<double> wave = Harmonics(Period * Cycles, 1.0 / Period, amplitudes, phases);
    const std::vector<double> sub = Harmonics(Period * Cycles, 0.5 / Period, {0.9}, {0});
    for (std::size_t i = 0; i < wave.size(); ++i) wave[i] += sub[i];
    xm::Instrument bass = WithOneSample("Round bass", PitchedSample("bass", Normalise(wave, 0.9)));
    bass.volumeEnvelope.points = {{0, 64}, {6, 54}, {24, 40}, {80, 30}};
    bass.volumeEnvelope.sustain = 3;
    bass.fadeout = 3000;
    return bass;
}

// A bell-like tone (a few harmonics, the second one strong) that decays like a plucked string.
xm::Instrument MakePluck() {
    const std::vector<double> amplitudes = {1.0, 0.55, 0.3, 0.12, 0.08, 0.04};
    const std::vector<double> phases = {0, 0.3, 0.7, 1.1, 0.2, 0.9};
    const std::vector<double> wave = Harmonics(Period * 2, 1.0 / Period, amplitudes, phases);
    xm::Instrument pluck = WithOneSample("Bell pluck", PitchedSample("pluck", Normalise(wave, 0.9)));
    pluck.samples.front().panning = 104;
    pluck.volumeEnvelope.points = {{0, 64}, {4, 50}, {16, 30}, {40, 16}, {90, 6}, {160, 0}};
    pluck.fadeout = 1200;
    pluck.vibrato = {0, 60, 2, 8};
    return pluck;
}

// A sine swept down from about 150 Hz to 45 Hz with a short click on top.
xm::Instrument MakeKick() {
    std::vector<double> wave(static_cast<std::size_t>(Frames(0.42)));
    double phase = 0;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double frequency = 45.0 + 105.0 * std::exp(-t / 0.035);
        phase += TwoPi * frequency / SampleRate;
        const double click = std::exp(-t / 0.002) * 0.4;
        wave[i] = (std::sin(phase) + click) * std::exp(-t / 0.14);
    }
    return WithOneSample("Kick", DrumSample("kick", wave, xm::SampleDepth::Bits16));
}

// Band-limited noise over a short 185 Hz tone.
xm::Instrument MakeSnare() {
    std::vector<double> wave(static_cast<std::size_t>(Frames(0.28)));
    Noise noise;
    double fast = 0, slow = 0;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double white = noise.Next();
        fast += 0.6 * (white - fast);
        slow += 0.05 * (white - slow);
        const double band = fast - slow;
        const double tone = std::sin(TwoPi * 185.0 * t) * std::exp(-t / 0.05);
        wave[i] = 0.55 * tone + band * std::exp(-t / 0.07);
    }
    xm::Instrument snare = WithOneSample("Snare", DrumSample("snare", wave, xm::SampleDepth::Bits16));
    snare.samples.front().panning = 140;
    return snare;
}

// High-passed noise with a fast decay; eight bits are plenty for it.
xm::Instrument MakeHiHat() {
    std::vector<double> wave(static_cast<std::size_t>(Frames(0.09)));
    Noise noise;
    double previous = 0;
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double t = static_cast<double>(i) / SampleRate;
        const double white = noise.Next();
        wave[i] = (white - previous) * std::exp(-t / 0.018);
        previous = white;
    }
    xm::Instrument hat = WithOneSample("Hi-hat", DrumSample("hihat", wave, xm::SampleDepth::Bits8));
    hat.samples.front().panning = 168;
    return hat;
}

} // namespace demo
