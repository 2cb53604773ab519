/*
 * Tests xm::WriteXm on a tiny two-channel module. They check the header fields at fixed offsets,
 * the packing of pattern cells, the instrument and sample headers, and the delta coding of sample
 * data. They also check that libopenmpt reads the result back field by field and that modules the
 * format cannot hold throw InvalidModule. Readers of little-endian fields go through bytes.at, so
 * an offset past the end throws instead of reading beyond the file.
 */
#include "XmWriter.h"
#include "OpenmptModule.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <functional>
#include <string>

namespace {

// The header size field at offset 60 holds 276 and counts from its own position, so the pattern
// data starts at 60 + 276 = 336.
constexpr std::size_t PatternStart = 60 + 276;

// The name follows the depth, and the read-back test checks it as "narrow" for the second sample.
xm::Sample TinySample(xm::SampleDepth depth, std::vector<int16_t> pcm) {
    xm::Sample sample;
    sample.name = depth == xm::SampleDepth::Bits16 ? "wide" : "narrow";
    sample.depth = depth;
    sample.pcm = std::move(pcm);
    return sample;
}

// Two channels, one two-row pattern played twice, one instrument with a 16-bit and an 8-bit sample.
xm::Module TinyModule() {
    xm::Module module;
    module.name = "tiny";
    module.channels = 2;
    module.speed = 3;
    module.bpm = 140;
    module.restartOrder = 1;
    xm::Pattern pattern(2, 2);
    // Fields in order are note, instrument, volume, effect and parameter. The packed data expects
    // xm::Note(0, 4) to be written as 49.
    pattern.At(0, 0) = {xm::Note(0, 4), 1, xm::SetVolume(64), 0x0F, 0x06};
    pattern.At(1, 0).note = xm::KeyOff;
    pattern.At(1, 1).volume = xm::SetVolume(32);
    pattern.At(1, 1).parameter = 0x21;
    module.patterns = {pattern};
    // Pattern 0 is played twice, and restartOrder 1 points at the second entry.
    module.orders = {0, 0};
    xm::Instrument instrument;
    instrument.name = "both";
    instrument.samples = {TinySample(xm::SampleDepth::Bits16, {100, -100, 32767, -32768}),
                          TinySample(xm::SampleDepth::Bits8, {0x1000, -0x1000, 0x7F00})};
    instrument.samples[0].loop = xm::SampleLoop::Forward;
    instrument.samples[0].loopStart = 1;
    instrument.samples[0].loopLength = 3;
    instrument.samples[1].relativeNote = -12;
    // Every key maps to sample 0 except key 60, which maps to sample 1.
    instrument.keymap.fill(0);
    instrument.keymap[60] = 1;
    instrument.volumeEnvelope.points = {{0, 64}, {10, 32}, {20, 0}};
    instrument.volumeEnvelope.sustain = 1;
    instrument.fadeout = 256;
    module.instruments = {instrument};
    return module;
}

unsigned At(const std::vector<std::byte>& bytes, std::size_t offset) {
    return std::to_integer<unsigned>(bytes.at(offset));
}
unsigned U16(const std::vector<std::byte>& bytes, std::size_t offset) {
    // Low byte first.
    return At(bytes, offset) | At(bytes, offset + 1) << 8;
}
unsigned U32(const std::vector<std::byte>& bytes, std::size_t offset) {
    return U16(bytes, offset) | U16(bytes, offset + 2) << 16;
}
// Copies the bytes as they are, so NUL padding stays in the string.
std::string Text(const std::vector<std::byte>& bytes, std::size_t offset, std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += static_cast<char>(At(bytes, offset + i));
    return text;
}

TEST(XmWriter, WritesTheHeaderFields) {
    const std::vector<std::byte> bytes = xm::WriteXm(TinyModule());
    EXPECT_EQ(Text(bytes, 0, 17), "Extended Module: ");
    // The 4-character name is padded with NULs to the 20-byte field.
    EXPECT_EQ(Text(bytes, 17, 20), std::string("tiny") + std::string(16, '\0'));
    EXPECT_EQ(At(bytes, 37), 0x1Au);
    EXPECT_EQ(U16(bytes, 58), 0x0104u);
    EXPECT_EQ(U32(bytes, 60), 276u);
    EXPECT_EQ(U16(bytes, 64), 2u);   // orders
    EXPECT_EQ(U16(bytes, 66), 1u);   // restart position
    EXPECT_EQ(U16(bytes, 68), 2u);   // channels
    EXPECT_EQ(U16(bytes, 70), 1u);   // patterns
    EXPECT_EQ(U16(bytes, 72), 1u);   // instruments
    EXPECT_EQ(U16(bytes, 74), 1u);   // linear frequency table
    EXPECT_EQ(U16(bytes, 76), 3u);   // speed
    EXPECT_EQ(U16(bytes, 78), 140u); // BPM
    EXPECT_EQ(At(bytes, 80), 0u);
    EXPECT_EQ(At(bytes, 81), 0u);
}

// A full cell is written as five bytes; others start with a byte whose low bits say which follow.
TEST(XmWriter, PacksPatternCells) {
    const std::vector<std::byte> bytes = xm::WriteXm(TinyModule());
    // The pattern header is 9 bytes: its length, packing type 0, the row count and then the packed
    // size.
    EXPECT_EQ(U32(bytes, PatternStart), 9u);
    EXPECT_EQ(At(bytes, PatternStart + 4), 0u);
    EXPECT_EQ(U16(bytes, PatternStart + 5), 2u);
    // A cell whose first byte is below 0x80 is written as five plain bytes. The empty cell is the
    // lone byte 0x80. For key off, 0x81 marks a following note byte. 0x94 marks a following volume
    // and parameter. The volume column holds its value plus 0x10: 64 becomes 0x50 and 32 becomes
    // 0x30.
    const std::vector<unsigned> packed = {49,   1,    0x50, 0x0F, 0x06, // row 0: every field
                                          0x80,                         // row 0: empty
                                          0x81, 97,                     // row 1: key off
                                          0x94, 0x30, 0x21};            // row 1: volume and parameter
    ASSERT_EQ(U16(bytes, PatternStart + 7), packed.size());
    for (std::size_t i = 0; i < packed.size(); ++i)
        EXPECT_EQ(At(bytes, PatternStart + 9 + i), packed[i]) << i;
}

TEST(XmWriter, WritesInstrumentAndDeltaCodedSamples) {
    const std::vector<std::byte> bytes = xm::WriteXm(TinyModule());
    // The instrument follows the 9-byte pattern header and the 11 packed bytes.
    const std::size_t instrument = PatternStart + 9 + 11;
    EXPECT_EQ(U32(bytes, instrument), 263u);
    EXPECT_EQ(Text(bytes, instrument + 4, 4), "both");
    EXPECT_EQ(U16(bytes, instrument + 27), 2u);  // samples
    EXPECT_EQ(U32(bytes, instrument + 29), 40u); // sample header size
    // The keymap starts at instrument + 33, so entry 60 holds sample 1.
    EXPECT_EQ(At(bytes, instrument + 33 + 60), 1u);
    EXPECT_EQ(U16(bytes, instrument + 129 + 4), 10u); // second volume point: tick 10, value 32
    EXPECT_EQ(U16(bytes, instrument + 129 + 6), 32u);
    EXPECT_EQ(At(bytes, instrument + 225), 3u); // volume points
    EXPECT_EQ(At(bytes, instrument + 227), 1u); // sustain point
    EXPECT_EQ(At(bytes, instrument + 233), 3u); // envelope on, with sustain
    EXPECT_EQ(U16(bytes, instrument + 239), 256u);

    // Both 40-byte sample headers come right after the 263-byte instrument header, before any
    // sample data.
    const std::size_t wide = instrument + 263;
    // Sizes are in bytes, so 16-bit values double: 4 samples are 8 bytes, loop start 1 is 2 and
    // loop length 3 is 6.
    EXPECT_EQ(U32(bytes, wide), 8u);     // length in bytes
    EXPECT_EQ(U32(bytes, wide + 4), 2u); // loop start in bytes
    EXPECT_EQ(U32(bytes, wide + 8), 6u); // loop length in bytes
    // The type byte combines this sample's forward loop and 16-bit depth. The narrow sample, with
    // neither, has 0.
    EXPECT_EQ(At(bytes, wide + 14), 0x11u);
    const std::size_t narrow = wide + 40;
    EXPECT_EQ(U32(bytes, narrow), 3u);
    EXPECT_EQ(At(bytes, narrow + 14), 0u);
    EXPECT_EQ(At(bytes, narrow + 16), 0xF4u); // relative note -12

    // 100, -100, 32767, -32768 as differences wrapping in 16 bits; then 16, -16, 127 in 8 bits.
    const std::size_t data = narrow + 40;
    // Each word is the difference from the previous sample, wrapped to 16 bits: 100; -100-100 =
    // -200 = 0xFF38; 32767-(-100) = 32867; and -32768-32767 = -65535, which wraps to 1.
    const std::vector<unsigned> words = {100, 0xFF38, 32867, 1};
    for (std::size_t i = 0; i < words.size(); ++i) EXPECT_EQ(U16(bytes, data + 2 * i), words[i]) << i;
    // The same for the narrow sample in 8 bits: 16 = 0x10; -16-16 = -32 = 0xE0; 127-(-16) = 143 =
    // 0x8F.
    const std::vector<unsigned> narrowBytes = {0x10, 0xE0, 0x8F};
    for (std::size_t i = 0; i < narrowBytes.size(); ++i)
        EXPECT_EQ(At(bytes, data + 8 + i), narrowBytes[i]) << i;
    // The file ends right after the last sample byte.
    EXPECT_EQ(bytes.size(), data + 8 + 3);
}

TEST(XmWriter, LibopenmptReadsBackWhatWasWritten) {
    const xm::Module module = TinyModule();
    OpenmptModule loaded(xm::WriteXm(module));
    ASSERT_TRUE(loaded.Loaded());
    EXPECT_TRUE(loaded.Log().empty()) << loaded.Log().front();
    openmpt_module* mod = loaded.Get();
    EXPECT_EQ(loaded.Metadata("type"), "xm");
    EXPECT_EQ(loaded.Metadata("title"), "tiny");
    EXPECT_EQ(openmpt_module_get_num_channels(mod), 2);
    EXPECT_EQ(openmpt_module_get_num_orders(mod), 2);
    EXPECT_EQ(openmpt_module_get_num_patterns(mod), 1);
    EXPECT_EQ(openmpt_module_get_num_instruments(mod), 1);
    EXPECT_EQ(openmpt_module_get_num_samples(mod), 2);
    EXPECT_EQ(openmpt_module_get_pattern_num_rows(mod, 0), 2);
    EXPECT_EQ(TakeOpenmptString(openmpt_module_get_instrument_name(mod, 0)), "both");
    EXPECT_EQ(TakeOpenmptString(openmpt_module_get_sample_name(mod, 1)), "narrow");

    // libopenmpt's note numbers run an octave above XM's, key off reads as 255, and the volume
    // column comes back as its value.
    EXPECT_EQ(openmpt_module_get_pattern_row_channel_command(mod, 0, 0, 0, OPENMPT_MODULE_COMMAND_NOTE),
              49 + 12);
    EXPECT_EQ(openmpt_module_get_pattern_row_channel_command(mod, 0, 0, 0, OPENMPT_MODULE_COMMAND_INSTRUMENT),
              1);
    EXPECT_EQ(openmpt_module_get_pattern_row_channel_command(mod, 0, 0, 0, OPENMPT_MODULE_COMMAND_VOLUME),
              64);
    EXPECT_EQ(openmpt_module_get_pattern_row_channel_command(mod, 0, 0, 0, OPENMPT_MODULE_COMMAND_PARAMETER),
              6);
    // An empty cell reads back as note 0.
    EXPECT_EQ(openmpt_module_get_pattern_row_channel_command(mod, 0, 0, 1, OPENMPT_MODULE_COMMAND_NOTE), 0);
    EXPECT_EQ(openmpt_module_get_pattern_row_channel_command(mod, 0, 1, 0, OPENMPT_MODULE_COMMAND_NOTE), 255);
    EXPECT_EQ(openmpt_module_get_pattern_row_channel_command(mod, 0, 1, 1, OPENMPT_MODULE_COMMAND_VOLUME),
              32);
    EXPECT_EQ(openmpt_module_get_pattern_row_channel_command(mod, 0, 1, 1, OPENMPT_MODULE_COMMAND_PARAMETER),
              0x21);
}

// The name also becomes the parametrised test's name through the generator passed to
// INSTANTIATE_TEST_SUITE_P.
struct InvalidCase {
    const char* name;
    std::function<void(xm::Module&)> spoil;
};

class XmWriterRefuses : public testing::TestWithParam<InvalidCase> {};

// Each case changes one property of the otherwise valid tiny module, so the throw can only come
// from that change.
TEST_P(XmWriterRefuses, ModulesTheFormatCannotHold) {
    xm::Module module = TinyModule();
    GetParam().spoil(module);
    EXPECT_THROW(xm::WriteXm(module), xm::InvalidModule);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, XmWriterRefuses,
    testing::Values(
        InvalidCase{"NameOver20Bytes", [](xm::Module& m) { m.name = std::string(21, 'n'); }},
        InvalidCase{"NoOrders", [](xm::Module& m) { m.orders.clear(); }},
        InvalidCase{"OrderOfAMissingPattern", [](xm::Module& m) { m.orders.push_back(1); }},
        InvalidCase{"RestartPastTheOrders", [](xm::Module& m) { m.restartOrder = 2; }},
        InvalidCase{"ThirtyThreeChannels", [](xm::Module& m) { m.channels = 33; }},
        InvalidCase{"PatternOfOtherWidth", [](xm::Module& m) { m.patterns[0] = xm::Pattern(2, 3); }},
        InvalidCase{"NoteAboveKeyOff", [](xm::Module& m) { m.patterns[0].At(0, 1).note = 98; }},
        InvalidCase{"LoopPastTheSample", [](xm::Module& m) { m.instruments[0].samples[0].loopLength = 4; }},
        InvalidCase{"EmptyLoop", [](xm::Module& m) { m.instruments[0].samples[0].loopLength = 0; }},
        InvalidCase{"VolumeAbove64", [](xm::Module& m) { m.instruments[0].samples[1].volume = 65; }},
        InvalidCase{"EnvelopeTicksNotRising",
                    [](xm::Module& m) { m.instruments[0].volumeEnvelope.points[2].tick = 10; }},
        InvalidCase{"ThirteenEnvelopePoints",
                    [](xm::Module& m) {
                        auto& points = m.instruments[0].volumeEnvelope.points;
                        // Adds points with rising ticks 30, 40 and so on until there are 13, so
                        // only the number of points is wrong.
                        for (uint16_t tick = 30; points.size() < 13; tick += 10) points.push_back({tick, 0});
                    }},
        InvalidCase{"SustainPastThePoints",
                    [](xm::Module& m) { m.instruments[0].volumeEnvelope.sustain = 3; }},
        InvalidCase{"KeymapNamesSample16", [](xm::Module& m) { m.instruments[0].keymap[0] = 16; }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
