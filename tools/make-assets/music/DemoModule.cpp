/*
 * Composes the demo piece as four 64-row patterns and writes it through xm::WriteXmFile. Each
 * pattern starts as an empty grid of ChannelCount channels and is filled by small Put* helpers,
 * most of which write cells through Put. Later writes to the same row and channel replace earlier
 * ones, so PutFill runs last in a pattern. Chords and melodies are spelled as pitch names that N
 * turns into XM note numbers. ComposeDemoModule gathers the patterns, an order list and the six
 * instruments into one xm::Module.
 */
#include "DemoModule.h"

#include "DemoInstruments.h"
#include "XmWriter.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace demo {

namespace {

// 6 ticks a row at 125 BPM: a row lasts 0.12 s, four rows make a beat, a bar is 16 rows and a
// pattern of four bars 7.68 s.
constexpr uint16_t Speed = 6;
constexpr uint16_t Bpm = 125;
constexpr int Rows = 64;
constexpr int RowsPerBar = 16;
constexpr int Bars = Rows / RowsPerBar;

// Instrument numbers are 1-based positions in module.instruments, so this order must match the
// list built in ComposeDemoModule: Pad is its first entry and HiHat its sixth.
enum InstrumentNumber : uint8_t { Pad = 1, Bass, Pluck, Kick, Snare, HiHat };
// Channels 0 to 3 carry one part each. The pad takes the three channels from PadChannel (4, 5 and
// 6), one per chord voice. The lead comes after them at 7, which makes eight channels.
enum Channel : int {
    KickChannel,
    SnareChannel,
    HatChannel,
    BassChannel,
    PadChannel,
    LeadChannel = PadChannel + 3
};
constexpr int ChannelCount = LeadChannel + 1;
constexpr uint8_t SetPanning = 0x08;
// Left, centre and right for the pad's three voices, sent as the parameter of effect 8 on each
// bar's first row.
constexpr std::array<uint8_t, 3> PadPanning = {0x50, 0x80, 0xB0};

// "A4", "G#3": a pitch name with an optional sharp and an octave digit, as an XM note number.
constexpr uint8_t N(std::string_view name) {
    constexpr std::array<int, 7> pitchClasses = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (name.size() < 2 || name.front() < 'A' || name.front() > 'G') throw std::invalid_argument("bad pitch");
    // Trace "G#3": 'G' gives class 7, the sharp raises it to 8, and octave 3 gives xm::Note(8, 3)
    // = 1 + 36 + 8 = 45.
    int pitch = pitchClasses[static_cast<std::size_t>(name.front() - 'A')];
    std::size_t at = 1;
    if (name[at] == '#') {
        ++pitch;
        ++at;
    }
    // The octave digit must be the last character and lie in 0..7, so "A8", "A" and "A4x" all
    // throw invalid_argument.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '7') throw std::invalid_argument("bad octave");
    return xm::Note(pitch, name[at] - '0');
}

struct Chord {
    uint8_t root;               // the bass's note
    std::array<uint8_t, 3> pad; // the pad's voicing
};

// Roots sit in octaves 1 and 2 so that PutDrivingBass can add up to an octave on top, while the
// pad voicings stay around C4.
const Chord Am{N("A1"), {N("A3"), N("C4"), N("E4")}};
const Chord F{N("F1"), {N("A3"), N("C4"), N("F4")}};
const Chord C{N("C2"), {N("G3"), N("C4"), N("E4")}};
const Chord G{N("G1"), {N("G3"), N("B3"), N("D4")}};
const Chord Dm{N("D2"), {N("A3"), N("D4"), N("F4")}};
const Chord E{N("E1"), {N("G#3"), N("B3"), N("E4")}};

using Progression = std::array<Chord, Bars>;
// One chord per bar, so a progression always covers the four bars of a pattern.
const Progression Verse = {Am, F, C, G};
const Progression Bridge = {Dm, Am, F, E};

// A melody bar by bar, each bar 16 rows separated by blanks: a pitch name ("E5") starts a note
// on that row, "." leaves the row empty.
using Melody = std::array<std::string_view, Bars>;

void Put(xm::Pattern& pattern, int row, int channel, uint8_t note, uint8_t instrument, int volume) {
    xm::Cell& cell = pattern.At(row, channel);
    cell.note = note;
    cell.instrument = instrument;
    cell.volume = xm::SetVolume(volume);
}

void PutPad(xm::Pattern& pattern, const Progression& chords, int volume) {
    for (int bar = 0; bar < Bars; ++bar) {
        for (std::size_t voice = 0; voice < PadPanning.size(); ++voice) {
            const int channel = PadChannel + static_cast<int>(voice);
            Put(pattern, bar * RowsPerBar, channel, chords[static_cast<std::size_t>(bar)].pad[voice], Pad,
                volume);
            // The panning is sent again at every bar's first row, next to each new chord note.
            pattern.At(bar * RowsPerBar, channel).effect = SetPanning;
            pattern.At(bar * RowsPerBar, channel).parameter = PadPanning[voice];
        }
    }
}

// Two long notes a bar.
void PutCalmBass(xm::Pattern& pattern, const Progression& chords) {
    for (int bar = 0; bar < Bars; ++bar) {
        const uint8_t root = chords[static_cast<std::size_t>(bar)].root;
        // The second note comes half a bar later on row 8 and is quieter, 30 against 38.
        Put(pattern, bar * RowsPerBar, BassChannel, root, Bass, 38);
        Put(pattern, bar * RowsPerBar + 8, BassChannel, root, Bass, 30);
    }
}

// Root, octave and fifth in a syncopated eighth-note figure.
void PutDrivingBass(xm::Pattern& pattern, const Progression& chords) {
    struct Step {
        int row;
        int interval;
        int volume;
    };
    // Each step is a row in the bar, semitones above the root and a volume. For the A1 root (note
    // 22), the figure plays 22, 22, 34 (A2), 22, 22, 29 (E2) and 34.
    constexpr std::array<Step, 7> figure = {
        {{0, 0, 40}, {3, 0, 28}, {6, 12, 34}, {8, 0, 38}, {11, 0, 28}, {12, 7, 34}, {14, 12, 32}}};
    for (int bar = 0; bar < Bars; ++bar) {
        const uint8_t root = chords[static_cast<std::size_t>(bar)].root;
        for (const Step& step : figure) {
            Put(pattern, bar * RowsPerBar + step.row, BassChannel, static_cast<uint8_t>(root + step.interval),
                Bass, step.volume);
        }
    }
}

void PutHats(xm::Pattern& pattern, int fromRow, int loud, int soft) {
    // Hats land on even rows from fromRow. Rows 2, 6, 10 and so on get the loud volume, and rows
    // 0, 4, 8 the soft one. The Intro passes row 32, so its hats start in the third bar.
    for (int row = fromRow; row < Rows; row += 2) {
        Put(pattern, row, HatChannel, N("C4"), HiHat, row % 4 == 2 ? loud : soft);
    }
}

// Kick on one and three (with a push before three every other bar), snare on two and four.
void PutBackbeat(xm::Pattern& pattern) {
    for (int bar = 0; bar < Bars; ++bar) {
        const int start = bar * RowsPerBar;
        Put(pattern, start, KickChannel, N("C4"), Kick, 64);
        Put(pattern, start + 8, KickChannel, N("C4"), Kick, 60);
        // Only the second and fourth bars get the softer extra kick on row 10.
        if (bar % 2 == 1) Put(pattern, start + 10, KickChannel, N("C4"), Kick, 44);
        Put(pattern, start + 4, SnareChannel, N("C4"), Snare, 60);
        Put(pattern, start + 12, SnareChannel, N("C4"), Snare, 60);
    }
}

// Kick once a bar and snare on three: the bridge breathes at half the pulse.
void PutHalfTime(xm::Pattern& pattern) {
    for (int bar = 0; bar < Bars; ++bar) {
        const int start = bar * RowsPerBar;
        Put(pattern, start, KickChannel, N("C4"), Kick, 60);
        Put(pattern, start + 10, KickChannel, N("C4"), Kick, 40);
        Put(pattern, start + 8, SnareChannel, N("C4"), Snare, 58);
    }
}

// A rising snare roll over the last half bar, leading into the next pattern.
void PutFill(xm::Pattern& pattern) {
    // Each pair is a row and a volume: the hits crowd closer together and grow from 30 to 64.
    constexpr std::array<std::pair<int, int>, 6> roll = {
        {{56, 30}, {58, 38}, {60, 46}, {61, 52}, {62, 58}, {63, 64}}};
    // Clearing rows 56..63 first leaves rows 57 and 59 empty whatever an earlier helper put there,
    // so this must follow the drum helpers.
    for (int row = 56; row < Rows; ++row) pattern.At(row, SnareChannel) = {};
    for (auto [row, volume] : roll) Put(pattern, row, SnareChannel, N("C4"), Snare, volume);
}

void PutMelody(xm::Pattern& pattern, const Melody& melody, int volume) {
    for (int bar = 0; bar < Bars; ++bar) {
        const std::string_view text = melody[static_cast<std::size_t>(bar)];
        // Tokens are runs of non-spaces, one per row, so the spacing between them is free. Any
        // token N rejects throws, and so does a bar that holds other than exactly 16 tokens.
        int row = 0;
        for (std::size_t at = text.find_first_not_of(' '); at != std::string_view::npos;
             at = text.find_first_not_of(' ', at)) {
            // find returns npos for the bar's last token, and min turns that into the end of the
            // text.
            const std::size_t end = std::min(text.find(' ', at), text.size());
            const std::string_view token = text.substr(at, end - at);
            // The check comes before the write, so a 17th token throws instead of landing on the
            // next bar's first row.
            if (row >= RowsPerBar) throw std::invalid_argument("melody bar longer than 16 rows");
            if (token != ".") Put(pattern, bar * RowsPerBar + row, LeadChannel, N(token), Pluck, volume);
            ++row;
            at = end;
        }
        if (row != RowsPerBar) throw std::invalid_argument("melody bar shorter than 16 rows");
    }
}

// Each bar's chord broken upwards and back, one note every two rows.
void PutArpeggio(xm::Pattern& pattern, const std::array<std::array<uint8_t, 4>, Bars>& chordTones) {
    // The shape indexes the bar's four chord tones. With D5 F5 A5 D6 the bar plays D5 F5 A5 D6 A5
    // F5 D5 F5 on rows 0, 2 … 14, and the first of these is louder (44).
    constexpr std::array<int, 8> shape = {0, 1, 2, 3, 2, 1, 0, 1};
    for (int bar = 0; bar < Bars; ++bar) {
        for (std::size_t step = 0; step < shape.size(); ++step) {
            const uint8_t note =
                chordTones[static_cast<std::size_t>(bar)][static_cast<std::size_t>(shape[step])];
            Put(pattern, bar * RowsPerBar + static_cast<int>(step) * 2, LeadChannel, note, Pluck,
                step == 0 ? 44 : 34);
        }
    }
}

// Pad and calm bass run throughout and the lead plays one note on row 8 of each bar. A lone kick
// on row 48 opens the last bar, ahead of the fill.
xm::Pattern Intro() {
    xm::Pattern pattern(Rows, ChannelCount);
    PutPad(pattern, Verse, 40);
    PutCalmBass(pattern, Verse);
    PutHats(pattern, 2 * RowsPerBar, 22, 12);
    PutMelody(pattern,
              {
                  ".  .  .  .  .  .  .  .  E5 .  .  .  .  .  .  .",
                  ".  .  .  .  .  .  .  .  C5 .  .  .  .  .  .  .",
                  ".  .  .  .  .  .  .  .  G5 .  .  .  .  .  .  .",
                  ".  .  .  .  .  .  .  .  D5 .  .  .  .  .  .  .",
              },
              30);
    Put(pattern, 48, KickChannel, N("C4"), Kick, 52);
    PutFill(pattern);
    return pattern;
}

xm::Pattern VerseA() {
    xm::Pattern pattern(Rows, ChannelCount);
    PutPad(pattern, Verse, 32);
    PutDrivingBass(pattern, Verse);
    PutBackbeat(pattern);
    PutHats(pattern, 0, 32, 18);
    PutMelody(pattern,
              {
                  "E5 .  .  .  C5 .  D5 .  E5 .  .  .  G5 .  E5 .",
                  "F5 .  .  .  .  .  E5 .  C5 .  .  .  A4 .  .  .",
                  "G4 .  .  .  C5 .  E5 .  G5 .  .  .  .  .  E5 .",
                  "D5 .  .  .  .  .  B4 .  D5 .  .  .  G4 .  .  .",
              },
              44);
    return pattern;
}

// Same backing as VerseA, with a second melody and a closing fill that VerseA lacks.
xm::Pattern VerseB() {
    xm::Pattern pattern(Rows, ChannelCount);
    PutPad(pattern, Verse, 32);
    PutDrivingBass(pattern, Verse);
    PutBackbeat(pattern);
    PutHats(pattern, 0, 32, 18);
    PutMelody(pattern,
              {
                  "A5 .  .  .  G5 .  E5 .  C5 .  D5 .  E5 .  .  .",
                  "C6 .  .  .  A5 .  .  .  G5 .  F5 .  E5 .  F5 .",
                  "G5 .  .  .  .  .  E5 .  C5 .  .  .  E5 .  G5 .",
                  "D5 .  .  .  G5 .  .  .  B4 .  .  .  D5 .  E5 .",
              },
              44);
    PutFill(pattern);
    return pattern;
}

// The arpeggio chords follow the bridge progression Dm, Am, F, E and stand in for a melody over
// half-time drums.
xm::Pattern BridgePattern() {
    xm::Pattern pattern(Rows, ChannelCount);
    PutPad(pattern, Bridge, 36);
    PutCalmBass(pattern, Bridge);
    PutHalfTime(pattern);
    PutHats(pattern, 0, 20, 10);
    PutArpeggio(pattern, {{{N("D5"), N("F5"), N("A5"), N("D6")},
                           {N("A4"), N("C5"), N("E5"), N("A5")},
                           {N("F4"), N("A4"), N("C5"), N("F5")},
                           {N("E4"), N("G#4"), N("B4"), N("E5")}}});
    PutFill(pattern);
    return pattern;
}

} // namespace

// The orders play Intro, VerseA, VerseB, Bridge, VerseA, VerseB, and restartOrder 0 points back to
// the Intro. Every pattern is built with ChannelCount channels, matching module.channels, which
// the writer requires.
xm::Module ComposeDemoModule() {
    xm::Module module;
    module.name = "kuv";
    module.channels = ChannelCount;
    module.speed = Speed;
    module.bpm = Bpm;
    module.patterns = {Intro(), VerseA(), VerseB(), BridgePattern()};
    module.orders = {0, 1, 2, 3, 1, 2};
    module.restartOrder = 0;
    module.instruments = {MakePad(), MakeBass(), MakePluck(), MakeKick(), MakeSnare(), MakeHiHat()};
    return module;
}

// Composing and validating both finish before the file is opened, and any failure reaches the
// caller as an exception.
void WriteDemoModule(const std::filesystem::path& path) {
    xm::WriteXmFile(ComposeDemoModule(), path);
}

} // namespace demo
