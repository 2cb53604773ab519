// A FastTracker 2 extended module (XM) as data: what XmWriter turns into a file.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace xm {

constexpr uint8_t NoNote = 0;
constexpr uint8_t KeyOff = 97;
constexpr int NotesPerOctave = 12;
constexpr int KeymapNotes = 96;

// Note number from a pitch class (0 = C .. 11 = B) and an octave: C-0 is 1, C-4 is 49, B-7 is 96.
constexpr uint8_t Note(int pitchClass, int octave) {
    return static_cast<uint8_t>(1 + octave * NotesPerOctave + pitchClass);
}

// The volume column's "set volume" command for a volume of 0..64.
constexpr uint8_t SetVolume(int volume) {
    return static_cast<uint8_t>(0x10 + volume);
}

struct Cell {
    uint8_t note = NoNote;  // 1..96, KeyOff, or NoNote
    uint8_t instrument = 0; // 1-based; 0 = none
    uint8_t volume = 0;     // volume column byte; 0 = empty
    uint8_t effect = 0;     // effect type
    uint8_t parameter = 0;  // effect parameter

    bool operator==(const Cell&) const = default;
};

struct Pattern {
    int rows = 64;
    int channels = 0;
    std::vector<Cell> cells; // row by row, channels cells per row

    Pattern() = default;
    Pattern(int rowCount, int channelCount)
        : rows(rowCount), channels(channelCount), cells(static_cast<std::size_t>(rowCount * channelCount)) {}
    Cell& At(int row, int channel) { return cells.at(static_cast<std::size_t>(row * channels + channel)); }
    const Cell& At(int row, int channel) const {
        return cells.at(static_cast<std::size_t>(row * channels + channel));
    }
};

struct EnvelopePoint {
    uint16_t tick = 0;
    uint16_t value = 0; // 0..64
};

struct Envelope {
    std::vector<EnvelopePoint> points;               // at most 12, ticks rising; empty = envelope off
    std::optional<uint8_t> sustain;                  // index of the point held until key off
    std::optional<std::pair<uint8_t, uint8_t>> loop; // first and last point index
};

enum class SampleLoop : uint8_t { None = 0, Forward = 1, PingPong = 2 };
enum class SampleDepth { Bits8, Bits16 };

struct Sample {
    std::string name;
    std::vector<int16_t> pcm; // stored as 8 bits (the high byte) or 16 bits
    SampleDepth depth = SampleDepth::Bits16;
    SampleLoop loop = SampleLoop::None;
    uint32_t loopStart = 0;  // in sample frames
    uint32_t loopLength = 0; // in sample frames
    uint8_t volume = 64;     // 0..64
    int8_t finetune = 0;     // 1/128 semitone
    uint8_t panning = 128;   // 0 left .. 255 right
    int8_t relativeNote = 0; // semitones; 0 plays C-4 at 8363 Hz
};

struct AutoVibrato {
    uint8_t type = 0; // 0 sine, 1 square, 2 ramp down, 3 ramp up
    uint8_t sweep = 0;
    uint8_t depth = 0;
    uint8_t rate = 0;
};

struct Instrument {
    std::string name;
    std::vector<Sample> samples;
    std::array<uint8_t, KeymapNotes> keymap{}; // sample index for each note
    Envelope volumeEnvelope;
    Envelope panningEnvelope;
    AutoVibrato vibrato;
    uint16_t fadeout = 0; // volume taken away per tick after key off, out of 32768
};

struct Module {
    std::string name;
    std::string tracker = "make-assets";
    int channels = 8;
    uint16_t speed = 6; // ticks per row
    uint16_t bpm = 125;
    uint16_t restartOrder = 0;
    bool linearFrequencies = true;
    std::vector<uint8_t> orders;
    std::vector<Pattern> patterns;
    std::vector<Instrument> instruments;
};

} // namespace xm
