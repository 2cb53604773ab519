// Blocked entries written by our encoder read back exactly, mode by mode and with switches.
#include "BlockedContent.h"

#include "ace/BlockedEncoder.h"
#include "ace/Decoder.h"
#include "support/BlockedStreamCheck.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kuv::ace {
namespace {

using namespace testing;
constexpr unsigned WindowBits = 20;

struct Encoded {
    ByteVector packed;
    std::vector<BlockedMode> modes;
    BlockedStreamReport structure;
};

Encoded Encode(const ByteVector& data, std::optional<BlockedMode> forced = std::nullopt) {
    Lz77Encoder lz77(CompressionLevel::Normal, WindowBits);
    BlockedEncoder encoder(lz77, CompressionLevel::Normal);
    encoder.ForceMode(forced);
    Encoded result;
    encoder.BeginEntry([&](std::span<const uint8_t> packed) { result.packed.insert(result.packed.end(), packed.begin(), packed.end()); },
                       Lz77Encoder::History::Reset);
    // Uneven pieces, as a file reader hands them over.
    for (size_t at = 0; at < data.size(); at += 40000)
        encoder.Write(std::span(data).subspan(at, std::min<size_t>(40000, data.size() - at)));
    encoder.EndEntry();
    result.modes = encoder.ModesUsed();
    // Every stream written here must keep to what all extractors read alike.
    Window window;
    window.Reserve(WindowBits);
    MemoryByteSource source(result.packed);
    result.structure = CheckBlockedStream(source, window, data.size());
    for (const std::string& fault : result.structure.faults) ADD_FAILURE() << fault;
    return result;
}

ByteVector Decode(const ByteVector& packed, uint64_t size) {
    Window window;
    window.Reserve(WindowBits);
    MemoryByteSource source(packed);
    const auto decoder = MakeDecoder(2, {source, window, size});
    ByteVector out(size);
    size_t done = 0;
    while (done < size) {
        const size_t got = decoder->Decode(std::span(out).subspan(done, std::min<size_t>(size - done, 65536)));
        if (got == 0) break;
        done += got;
    }
    out.resize(done);
    return out;
}

bool Uses(const Encoded& encoded, BlockedMode mode) {
    return std::find(encoded.modes.begin(), encoded.modes.end(), mode) != encoded.modes.end();
}

struct Content {
    const char* name;
    ByteVector bytes;
};

std::vector<Content> Contents() {
    return {{"pcm8", PcmWave(8, 1, 40000)},       {"pcm16", PcmWave(16, 2, 20000)}, {"pcm32", PcmWave(32, 1, 15000)},
            {"picture", Picture(200, 150)},       {"code", OwnCode(150000)},        {"table", RecordTable(8000)},
            {"text", Text(70003)}};
}

TEST(BlockedRoundTrip, EveryModeAloneOnEveryContent) {
    const BlockedMode modes[] = {BlockedMode::Lz77,    BlockedMode::Delta,    BlockedMode::Exe,      BlockedMode::Sound8,
                                 BlockedMode::Sound16, BlockedMode::Sound32A, BlockedMode::Sound32B, BlockedMode::Pic};
    for (const Content& content : Contents()) {
        for (BlockedMode mode : modes) {
            if (mode == BlockedMode::Pic && std::string(content.name) != "picture") continue;
            const Encoded encoded = Encode(content.bytes, mode);
            EXPECT_TRUE(mode == BlockedMode::Lz77 || Uses(encoded, mode)) << content.name << " " << int(mode);
            EXPECT_TRUE(Decode(encoded.packed, content.bytes.size()) == content.bytes)
                << content.name << " in mode " << int(mode);
        }
    }
}

TEST(BlockedRoundTrip, ContentChoosesItsMode) {
    struct Case {
        ByteVector bytes;
        BlockedMode expected;
    };
    // Which SOUND mode fits a signal best is the trial's business; any of them will do here.
    const std::vector<Case> cases = {
        {PcmWave(16, 2, 40000), BlockedMode::Sound8}, {PcmWave(8, 1, 70000), BlockedMode::Sound8},
        {Picture(300, 200), BlockedMode::Pic},        {OwnCode(300000), BlockedMode::Exe},
        {RecordTable(12000), BlockedMode::Delta},
    };
    for (const Case& c : cases) {
        const Encoded encoded = Encode(c.bytes);
        const bool anySound = std::any_of(encoded.modes.begin(), encoded.modes.end(), IsSoundMode);
        EXPECT_TRUE(c.expected == BlockedMode::Sound8 ? anySound : Uses(encoded, c.expected)) << int(c.expected);
        EXPECT_TRUE(Decode(encoded.packed, c.bytes.size()) == c.bytes) << int(c.expected);
    }
    const ByteVector text = Text(100000);
    const Encoded plain = Encode(text);
    EXPECT_TRUE(plain.modes.empty());
    EXPECT_TRUE(Decode(plain.packed, text.size()) == text);
}

TEST(BlockedRoundTrip, ModesSwitchInsideOneEntry) {
    ByteVector mixed = Text(70001);
    for (const ByteVector& part : {PcmWave(16, 2, 50000), OwnCode(200000), RecordTable(15000), Text(30002), PcmWave(8, 1, 40001)})
        mixed.insert(mixed.end(), part.begin(), part.end());
    const Encoded encoded = Encode(mixed);
    EXPECT_GE(encoded.modes.size(), 4u);
    EXPECT_TRUE(Uses(encoded, BlockedMode::Exe));
    EXPECT_TRUE(Decode(encoded.packed, mixed.size()) == mixed);
}

// Inputs that long runs of DELTA data came from: numbers as `seq` prints them (131,040 bytes: two
// chunks of the same layout; and a longer list in which a match crossed a block end) and 16-bit
// stereo PCM whose WAV file is exactly two chunks. Every block has its own instruction.
TEST(BlockedRoundTrip, EveryDeltaBlockHasItsOwnInstruction) {
    struct Case {
        const char* name;
        ByteVector bytes;
        std::optional<BlockedMode> forced;
    };
    const std::vector<Case> cases = {
        {"seq 100000 118719", NumberLines(100000, 118719), std::nullopt},
        {"seq 100000 129999", NumberLines(100000, 129999), std::nullopt},
        {"32,749 stereo frames", PcmWave(16, 2, 32749), BlockedMode::Delta},
        {"seq 1 200000", NumberLines(1, 200000), BlockedMode::Delta},
    };
    for (const Case& c : cases) {
        const Encoded encoded = Encode(c.bytes, c.forced);
        EXPECT_TRUE(encoded.structure.faults.empty()) << c.name;
        // Each chunk is one DELTA block, announced by an instruction of its own.
        EXPECT_GE(encoded.structure.deltaBlocks, c.bytes.size() / BlockedEncoder::ChunkBytes) << c.name;
        EXPECT_EQ(encoded.structure.deltaBlocks, encoded.structure.segments[size_t(BlockedMode::Delta)])
            << c.name;
        EXPECT_TRUE(Decode(encoded.packed, c.bytes.size()) == c.bytes) << c.name;
    }
}

// A SOUND call that has made every group of four the entry still holds ends without a mode symbol,
// so the last 1..3 bytes can come only from an LZ77 segment that the call must switch to earlier,
// also when the chunk before them was all SOUND.
TEST(BlockedRoundTrip, SoundLeavesNoShortTail) {
    const ByteVector wave = PcmWave(16, 2, 40000);
    for (size_t size : {BlockedEncoder::ChunkBytes + 1, BlockedEncoder::ChunkBytes + 3,
                        BlockedEncoder::ChunkBytes + 4, 2 * BlockedEncoder::ChunkBytes + 2, size_t{70001}}) {
        const ByteVector bytes(wave.begin(), wave.begin() + static_cast<std::ptrdiff_t>(size));
        const Encoded encoded = Encode(bytes, BlockedMode::Sound16);
        EXPECT_TRUE(Uses(encoded, BlockedMode::Sound16)) << size;
        EXPECT_TRUE(Decode(encoded.packed, size) == bytes) << size;
    }
}

// An EXE segment that ends with a CALL opcode among its last bytes leaves bytes pending; they must
// lead an LZ77 segment, not the entry end nor a SOUND or DELTA segment (the check in Encode).
TEST(BlockedRoundTrip, ExeSegmentsEndWithNothingPending) {
    const ByteVector tail = {0x90, 0x90, 0x90, 0xE8, 0x01};
    ByteVector code = OwnCode(BlockedEncoder::ChunkBytes);
    ASSERT_EQ(code.size(), BlockedEncoder::ChunkBytes);
    std::copy(tail.begin(), tail.end(), code.end() - static_cast<std::ptrdiff_t>(tail.size()));
    const Encoded alone = Encode(code, BlockedMode::Exe);
    EXPECT_TRUE(Decode(alone.packed, code.size()) == code);

    ByteVector thenSound = code;
    const ByteVector wave = PcmWave(16, 2, 40000);
    thenSound.insert(thenSound.end(), wave.begin() + 44, wave.end());
    const Encoded switched = Encode(thenSound);
    EXPECT_TRUE(Uses(switched, BlockedMode::Exe));
    EXPECT_TRUE(std::any_of(switched.modes.begin(), switched.modes.end(), IsSoundMode));
    EXPECT_TRUE(Decode(switched.packed, thenSound.size()) == thenSound);
}

TEST(BlockedRoundTrip, SoundAndPictureCompressBetterThanPlainLz77) {
    for (const ByteVector& bytes : {PcmWave(16, 2, 40000), PcmWave(8, 1, 70000), Picture(300, 200)}) {
        const size_t chosen = Encode(bytes).packed.size();
        const size_t lz77 = Encode(bytes, BlockedMode::Lz77).packed.size();
        EXPECT_LT(chosen * 10, lz77 * 9) << chosen << " vs " << lz77;
    }
}

} // namespace
} // namespace kuv::ace
