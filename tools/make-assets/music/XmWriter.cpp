/*
 * Serialises an xm::Module into the bytes of an XM file. WriteXm first checks module-wide limits.
 * It then writes the fixed header with a 256-entry order table, each pattern as a short header
 * plus the cells PackPattern encodes, and each instrument through WriteInstrument. WriteInstrument
 * puts all of an instrument's sample headers before all its sample data. Every check goes through
 * Require, which throws InvalidModule, so a module that breaks a limit yields no bytes.
 * WriteXmFile writes the finished buffer to disk.
 */
#include "XmWriter.h"

#include "ByteWriter.h"

#include <fstream>
#include <limits>
#include <string_view>

namespace xm {

namespace {

constexpr std::string_view Signature = "Extended Module: ";
constexpr uint16_t FormatVersion = 0x0104;
constexpr uint32_t HeaderSize = 276; // counted from the size field: 20 bytes of fields, 256 orders
// The pattern header counts its own size field: 4 + packing type 1 + rows 2 + packed length 2 = 9.
constexpr uint32_t PatternHeaderSize = 9;
// The instrument fields written below take 241 bytes, and WriteInstrument pads the header with
// zeros up to this size.
constexpr uint32_t InstrumentHeaderSize = 263;
constexpr uint32_t SampleHeaderSize = 40;
constexpr std::size_t ModuleNameBytes = 20;
constexpr std::size_t TrackerNameBytes = 20;
constexpr std::size_t InstrumentNameBytes = 22;
constexpr std::size_t SampleNameBytes = 22;
constexpr std::size_t MaxOrders = 256;
constexpr std::size_t MaxPatterns = 256;
constexpr int MaxRows = 256;
constexpr int MaxChannels = 32;
constexpr std::size_t MaxInstruments = 128;
constexpr std::size_t MaxSamplesPerInstrument = 16;
constexpr std::size_t MaxEnvelopePoints = 12;
constexpr uint16_t MaxEnvelopeValue = 64;
constexpr uint8_t MaxVolume = 64;
// Or-ed into a sample's type byte next to the loop type, which sits in the low bits.
constexpr uint8_t SampleIs16Bit = 0x10;

// Packed cells: a byte with the top bit set says which of the five fields follow.
constexpr uint8_t PackedFlag = 0x80;
constexpr uint8_t HasNote = 0x01;
constexpr uint8_t HasInstrument = 0x02;
constexpr uint8_t HasVolume = 0x04;
constexpr uint8_t HasEffect = 0x08;
constexpr uint8_t HasParameter = 0x10;
constexpr uint8_t AllFields = HasNote | HasInstrument | HasVolume | HasEffect | HasParameter;
// A cell never takes more than five bytes: either five bare fields, or a flag byte with at most
// four fields. The assert below uses this: 256 × 32 × 5 = 40960.
constexpr std::size_t MaxCellBytes = 5;
// The row and channel limits keep every packed pattern within its 16-bit size field.
static_assert(MaxRows * MaxChannels * MaxCellBytes <= std::numeric_limits<uint16_t>::max());

// Bits of each envelope's type byte, as built by EnvelopeFlags.
constexpr uint8_t EnvelopeOn = 0x01;
constexpr uint8_t EnvelopeSustain = 0x02;
constexpr uint8_t EnvelopeLoop = 0x04;

void Require(bool condition, const char* what) {
    if (!condition) throw InvalidModule(what);
}

// Truncates to 16 bits. Callers only pass counts already limited to 256 or fewer by WriteXm or
// WriteInstrument.
uint16_t Count16(std::size_t count) {
    return static_cast<uint16_t>(count);
}

// Cells go out in storage order, row by row. Each is a flag byte naming its non-zero fields,
// followed by those fields in fixed order. An empty cell is the single byte 0x80, and a cell with
// note, instrument and volume is 0x87 followed by three bytes.
std::vector<uint8_t> PackPattern(const Pattern& pattern, int channels) {
    // These checks make cells hold exactly rows × channels entries, the layout a reader rebuilds
    // from the row count and the module's channel count.
    Require(pattern.rows >= 1 && pattern.rows <= MaxRows, "pattern row count out of range");
    Require(pattern.channels == channels, "pattern channel count differs from the module's");
    Require(pattern.cells.size() == static_cast<std::size_t>(pattern.rows * pattern.channels),
            "pattern cell count differs from rows times channels");
    ByteWriter out;
    for (const Cell& cell : pattern.cells) {
        // A note may be 0 (none), 1..96 or KeyOff (97), and an instrument number may be 0..128.
        Require(cell.note <= KeyOff, "note out of range");
        Require(cell.instrument <= MaxInstruments, "instrument number out of range");
        uint8_t fields = 0;
        if (cell.note) fields |= HasNote;
        if (cell.instrument) fields |= HasInstrument;
        if (cell.volume) fields |= HasVolume;
        if (cell.effect) fields |= HasEffect;
        if (cell.parameter) fields |= HasParameter;
        // A cell with every field is written whole; the note's top bit is clear, so it reads as one.
        if (fields != AllFields) out.U8(PackedFlag | fields);
        if (fields & HasNote) out.U8(cell.note);
        if (fields & HasInstrument) out.U8(cell.instrument);
        if (fields & HasVolume) out.U8(cell.volume);
        if (fields & HasEffect) out.U8(cell.effect);
        if (fields & HasParameter) out.U8(cell.parameter);
    }
    return out.Take();
}

void WriteEnvelopePoints(ByteWriter& out, const Envelope& envelope) {
    // Every envelope fills twelve 4-byte slots whatever its length. Points are written as tick
    // then value, and the unused slots are zeroed at the end.
    Require(envelope.points.size() <= MaxEnvelopePoints, "more than 12 envelope points");
    for (std::size_t i = 0; i < envelope.points.size(); ++i) {
        const EnvelopePoint& point = envelope.points[i];
        Require(point.value <= MaxEnvelopeValue, "envelope value above 64");
        // The first point must sit at tick 0 and each later tick must be strictly larger, so
        // {0,0},{14,64} passes and a repeated tick throws.
        Require(i == 0 ? point.tick == 0 : point.tick > envelope.points[i - 1].tick,
                "envelope ticks must start at 0 and rise");
        out.U16(point.tick);
        out.U16(point.value);
    }
    out.Zeros((MaxEnvelopePoints - envelope.points.size()) * 4);
}

uint8_t EnvelopeFlags(const Envelope& envelope) {
    // An empty envelope is off: its sustain and loop are neither checked nor flagged, though
    // WriteInstrument still writes their indices.
    if (envelope.points.empty()) return 0;
    const std::size_t count = envelope.points.size();
    uint8_t flags = EnvelopeOn;
    if (envelope.sustain) {
        Require(*envelope.sustain < count, "envelope sustain point out of range");
        flags |= EnvelopeSustain;
    }
    if (envelope.loop) {
        Require(envelope.loop->first <= envelope.loop->second && envelope.loop->second < count,
                "envelope loop out of range");
        flags |= EnvelopeLoop;
    }
    return flags;
}

uint32_t BytesPerFrame(const Sample& sample) {
    return sample.depth == SampleDepth::Bits16 ? 2 : 1;
}

void WriteSampleHeader(ByteWriter& out, const Sample& sample) {
    Require(sample.name.size() <= SampleNameBytes, "sample name longer than 22 bytes");
    Require(sample.volume <= MaxVolume, "sample volume above 64");
    // Lengths and loop bounds are stored in bytes, not frames, so a 16-bit sample of 32768 frames
    // is written as 65536.
    const uint64_t frames = sample.pcm.size();
    const uint32_t width = BytesPerFrame(sample);
    // frames is 64-bit, so the product is compared before any truncation to the 32-bit field.
    Require(frames * width <= std::numeric_limits<uint32_t>::max(), "sample too long");
    const bool looped = sample.loop != SampleLoop::None;
    // A loop must be non-empty and end at or before the last frame, with the sum taken in 64 bits.
    // An unlooped sample stores zero loop bounds whatever its fields hold.
    if (looped) {
        Require(sample.loopLength > 0 && uint64_t{sample.loopStart} + sample.loopLength <= frames,
                "sample loop outside the sample");
    }
    out.U32(static_cast<uint32_t>(frames * width));
    out.U32(looped ? sample.loopStart * width : 0);
    out.U32(looped ? sample.loopLength * width : 0);
    out.U8(sample.volume);
    // A negative finetune or relative note is stored as a two's-complement byte, so -16 becomes
    // 0xF0.
    out.U8(static_cast<uint8_t>(sample.finetune));
    out.U8(static_cast<uint8_t>(static_cast<uint8_t>(sample.loop) |
                                (sample.depth == SampleDepth::Bits16 ? SampleIs16Bit : 0)));
    out.U8(sample.panning);
    out.U8(static_cast<uint8_t>(sample.relativeNote));
    out.U8(0); // plain delta coding
    out.Text(sample.name, SampleNameBytes);
}

// Sample data is stored as differences between neighbours, wrapping in the sample's width.
void WriteSampleData(ByteWriter& out, const Sample& sample) {
    // Each value is stored minus the previous one, starting from 0, and the subtraction wraps:
    // 16-bit values 100 then -100 give 100 and -200, stored as 0xFF38. Eight-bit samples keep only
    // the high byte, so 0x1234 contributes 0x12 before the difference is taken.
    int previous = 0;
    for (int16_t value : sample.pcm) {
        if (sample.depth == SampleDepth::Bits16) {
            out.U16(static_cast<uint16_t>(value - previous));
            previous = value;
        } else {
            const int high = value >> 8;
            out.U8(static_cast<uint8_t>(high - previous));
            previous = high;
        }
    }
}

void WriteInstrument(ByteWriter& out, const Instrument& instrument) {
    Require(instrument.name.size() <= InstrumentNameBytes, "instrument name longer than 22 bytes");
    Require(instrument.samples.size() <= MaxSamplesPerInstrument, "more than 16 samples in an instrument");
    // Each keymap entry must be below 16. The default all-zero keymap sends every note to sample
    // 0.
    for (uint8_t index : instrument.keymap)
        Require(index < MaxSamplesPerInstrument, "keymap entry out of range");
    // start marks the header's first byte, so the padding below can make the header exactly
    // InstrumentHeaderSize long.
    const std::size_t start = out.Size();
    out.U32(InstrumentHeaderSize);
    out.Text(instrument.name, InstrumentNameBytes);
    out.U8(0); // instrument type, always 0
    out.U16(Count16(instrument.samples.size()));
    out.U32(SampleHeaderSize);
    for (uint8_t index : instrument.keymap) out.U8(index);
    WriteEnvelopePoints(out, instrument.volumeEnvelope);
    WriteEnvelopePoints(out, instrument.panningEnvelope);
    out.U8(static_cast<uint8_t>(instrument.volumeEnvelope.points.size()));
    out.U8(static_cast<uint8_t>(instrument.panningEnvelope.points.size()));
    // Sustain index, loop start and loop end, first for the volume envelope and then for the
    // panning envelope. Absent values are written as 0.
    for (const Envelope* envelope : {&instrument.volumeEnvelope, &instrument.panningEnvelope}) {
        out.U8(envelope->sustain.value_or(0));
        out.U8(envelope->loop ? envelope->loop->first : 0);
        out.U8(envelope->loop ? envelope->loop->second : 0);
    }
    out.U8(EnvelopeFlags(instrument.volumeEnvelope));
    out.U8(EnvelopeFlags(instrument.panningEnvelope));
    out.U8(instrument.vibrato.type);
    out.U8(instrument.vibrato.sweep);
    out.U8(instrument.vibrato.depth);
    out.U8(instrument.vibrato.rate);
    out.U16(instrument.fadeout);
    // With the fields above this adds 263 − 241 = 22 zero bytes.
    out.Zeros(InstrumentHeaderSize - (out.Size() - start));
    // All sample headers come first, then all sample data in the same order, so each header's
    // length tells a reader where the next sample's data starts.
    for (const Sample& sample : instrument.samples) WriteSampleHeader(out, sample);
    for (const Sample& sample : instrument.samples) WriteSampleData(out, sample);
}

} // namespace

std::vector<std::byte> WriteXm(const Module& module) {
    Require(module.name.size() <= ModuleNameBytes, "module name longer than 20 bytes");
    Require(module.tracker.size() <= TrackerNameBytes, "tracker name longer than 20 bytes");
    Require(module.channels >= 1 && module.channels <= MaxChannels, "channel count out of range");
    // These limits match the header fields: at least one and at most 256 orders, 256 patterns and
    // 128 instruments. Each order must name an existing pattern.
    Require(!module.orders.empty() && module.orders.size() <= MaxOrders, "order list empty or too long");
    Require(module.restartOrder < module.orders.size(), "restart position outside the order list");
    Require(module.patterns.size() <= MaxPatterns, "more than 256 patterns");
    Require(module.instruments.size() <= MaxInstruments, "more than 128 instruments");
    for (uint8_t order : module.orders)
        Require(order < module.patterns.size(), "order names a missing pattern");

    ByteWriter out;
    // The signature, module name field, 0x1A byte and tracker name field come before the version
    // and the header size.
    out.Text(Signature, Signature.size());
    out.Text(module.name, ModuleNameBytes);
    out.U8(0x1A);
    out.Text(module.tracker, TrackerNameBytes);
    out.U16(FormatVersion);
    out.U32(HeaderSize);
    out.U16(Count16(module.orders.size()));
    out.U16(module.restartOrder);
    out.U16(static_cast<uint16_t>(module.channels));
    out.U16(Count16(module.patterns.size()));
    out.U16(Count16(module.instruments.size()));
    out.U16(module.linearFrequencies ? 1 : 0);
    out.U16(module.speed);
    out.U16(module.bpm);
    // The order table always has 256 entries, and slots past the order list are 0.
    for (std::size_t i = 0; i < MaxOrders; ++i) out.U8(i < module.orders.size() ? module.orders[i] : 0);

    // Patterns follow the header in index order, each as its 9-byte header and then its packed
    // cells. The static_assert above keeps the packed length within its 16-bit field.
    for (const Pattern& pattern : module.patterns) {
        const std::vector<uint8_t> packed = PackPattern(pattern, module.channels);
        out.U32(PatternHeaderSize);
        out.U8(0); // packing type, always 0
        out.U16(static_cast<uint16_t>(pattern.rows));
        out.U16(static_cast<uint16_t>(packed.size()));
        out.Bytes(packed);
    }
    for (const Instrument& instrument : module.instruments) WriteInstrument(out, instrument);
    return out.TakeBytes();
}

void WriteXmFile(const Module& module, const std::filesystem::path& path) {
    const std::vector<std::byte> bytes = WriteXm(module);
    // The whole module is built and checked before the stream is opened, so an invalid module
    // throws without truncating an existing file.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    // Checking after close catches a failed open, write or flush, since each of them leaves the
    // stream in a failed state.
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

} // namespace xm
