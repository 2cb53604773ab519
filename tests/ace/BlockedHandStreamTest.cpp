// One small stream per mode, written bit by bit from the format's description, with the exact
// output worked out by hand.
#include "HandStream.h"

#include "ace/Decoder.h"
#include "ace/Result.h"

#include <gtest/gtest.h>

namespace kuv::ace {
namespace {

using Bytes = std::vector<uint8_t>;
using testing::HandStream;

constexpr unsigned ModeSymbol = 283;
constexpr unsigned SoundModeSymbol = 288;

Bytes DecodeBlocked(const Bytes& packed, uint64_t size) {
    Window window;
    MemoryByteSource source(packed);
    const auto decoder = MakeDecoder(2, {source, window, size});
    Bytes out;
    Bytes buffer(3);
    while (out.size() < size) {
        const size_t got = decoder->Decode(buffer);
        if (got == 0) break;
        out.insert(out.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(got));
    }
    return out;
}

// An LZ77 block header in which every listed main symbol has 3 bits and length symbols 0..3 have 2.
struct Lz77Block {
    HandStream::Code main, length;
};
Lz77Block SendLz77Block(HandStream& s, const std::vector<unsigned>& mainSymbols, unsigned symbolCount) {
    Lz77Block block;
    block.main = s.SendCode(284, mainSymbols, 3, 11);
    block.length = s.SendCode(4, {0, 1, 2, 3}, 2, 11);
    s.Bits(symbolCount, 15);
    return block;
}

TEST(BlockedHandStream, ExeSegmentTurnsAbsoluteCallTargetsBackIntoRelativeOnes) {
    HandStream s;
    const auto b = SendLz77Block(s, {0x00, 0x0B, 0x90, 0xE8, 260, ModeSymbol}, 9);
    s.Symbol(b.main, 0x90);
    s.Symbol(b.main, ModeSymbol);
    s.Bits(2, 8); // EXE
    s.Bits(1, 8); // 32-bit CALL operands
    for (unsigned byte : {0xE8, 0x0B, 0x00, 0x00, 0x00, 0x90}) s.Symbol(b.main, byte);
    s.Symbol(b.main, 260); // distance value 0: repeat the last byte
    s.Symbol(b.length, 1); // length 1 + 2
    // The CALL sits at entry position 1: 0x0B - 1.
    EXPECT_EQ(DecodeBlocked(s.Bytes(), 10), (Bytes{0x90, 0xE8, 0x0A, 0x00, 0x00, 0x00, 0x90, 0x90, 0x90, 0x90}));
}

TEST(BlockedHandStream, DeltaBlocksAreSummedAndReinterleavedButTheWindowKeepsTheCodedBytes) {
    HandStream s;
    const auto b = SendLz77Block(s, {0, 1, 2, 3, 4, 7, 264, ModeSymbol}, 14);
    for (int block = 0; block < 2; ++block) {
        s.Symbol(b.main, ModeSymbol);
        s.Bits(1, 8);  // DELTA
        s.Bits(2, 8);  // two planes
        s.Bits(4, 17); // blocks of four bytes
        for (unsigned byte : block == 0 ? Bytes{1, 2, 3, 4} : Bytes{0, 0, 0, 0}) s.Symbol(b.main, byte);
    }
    s.Symbol(b.main, ModeSymbol); // at a block start: leaves DELTA
    s.Bits(0, 8);
    s.Symbol(b.main, 7);
    s.Symbol(b.main, 264); // distance class 4: value 8 + three extra bits
    s.Bits("000");
    s.Symbol(b.length, 2); // length 2 + 2
    // Sums 1 3 6 10 | 10 10 10 10 (the sum goes on over the repeated instruction), planes (1 3)(6 10)
    // interleaved; the copy sees 1 2 3 4.
    EXPECT_EQ(DecodeBlocked(s.Bytes(), 13), (Bytes{1, 6, 3, 10, 10, 10, 10, 10, 7, 1, 2, 3, 4}));
}

// A run of DELTA data longer than the announced block with no instruction after the block is one
// block up to the next instruction or the entry end, with planes of (its length / DIST) bytes.
TEST(BlockedHandStream, DeltaRunPastItsBlockLengthIsOneBlockUpToTheNextInstruction) {
    struct Case {
        const char* name;
        unsigned distance, length;
        Bytes coded;      // LZ77 bytes of the run
        bool instruction; // an instruction (to LZ77, then the byte 9) ends the run, else the entry
        Bytes expected;
    };
    const std::vector<Case> cases = {
        // Sums 1..10 in planes of five: (1 2 3 4 5)(6 7 8 9 10).
        {"ten bytes after a block of four",
         2,
         4,
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         true,
         {1, 6, 2, 7, 3, 8, 4, 9, 5, 10, 9}},
        // Seven bytes, three planes: planes of two, the last byte a plane of its own.
        {"seven bytes to the entry end", 3, 3, {1, 1, 1, 1, 1, 1, 1}, false, {1, 3, 5, 7, 2, 4, 6}},
        // Exactly the announced block, then an instruction: the block as announced.
        {"one whole block", 2, 4, {1, 1, 1, 1}, true, {1, 3, 2, 4, 9}},
    };
    for (const Case& c : cases) {
        HandStream s;
        const auto b = SendLz77Block(s, {0, 1, 9, ModeSymbol}, static_cast<unsigned>(c.coded.size()) + 3);
        s.Symbol(b.main, ModeSymbol);
        s.Bits(1, 8);
        s.Bits(c.distance, 8);
        s.Bits(c.length, 17);
        for (uint8_t byte : c.coded) s.Symbol(b.main, byte);
        if (c.instruction) {
            s.Symbol(b.main, ModeSymbol);
            s.Bits(0, 8);
            s.Symbol(b.main, 9);
        }
        EXPECT_EQ(DecodeBlocked(s.Bytes(), c.expected.size()), c.expected) << c.name;
    }
}

// One DELTA(2, 2) instruction, then 65,538 bytes: the run is cut at 65,536 bytes from its start,
// not into blocks of two.
TEST(BlockedHandStream, DeltaRunIsCutAtTheLongestBlock) {
    HandStream s;
    const HandStream::Code main = s.SendCode(284, {0, 1, 5, 9, 260, ModeSymbol}, 3, 11);
    const HandStream::Code length = s.SendCode(256, {125, 255}, 1, 11);
    s.Bits(265, 15);
    s.Symbol(main, ModeSymbol);
    s.Bits(1, 8);
    s.Bits(2, 8);
    s.Bits(2, 17);
    // 1, then 32,767 zeros; 1, then 32,767 zeros (a literal and 127 copies of 257 bytes and one
    // of 127 from one byte back); then 0 and 5.
    for (int half = 0; half < 2; ++half) {
        s.Symbol(main, 1);
        s.Symbol(main, 0);
        for (int copy = 0; copy < 128; ++copy) {
            s.Symbol(main, 260);
            s.Symbol(length, copy < 127 ? 255 : 125);
        }
    }
    s.Symbol(main, 0);
    s.Symbol(main, 5);
    s.Symbol(main, ModeSymbol);
    s.Bits(0, 8);
    s.Symbol(main, 9);
    // First block: sums 1 (32,768 times) then 2 (32,768 times), in two planes of 32,768: 1 2 1 2 ...
    // Second block: sums 2 7, one plane of one byte each.
    Bytes expected;
    for (int i = 0; i < 32768; ++i) expected.insert(expected.end(), {1, 2});
    expected.insert(expected.end(), {2, 7, 9});
    const Bytes decoded = DecodeBlocked(s.Bytes(), expected.size());
    EXPECT_TRUE(decoded == expected);
}

TEST(BlockedHandStream, Sound8ValuesRunsAndRawValueThenBackToLz77) {
    HandStream s;
    const auto b = SendLz77Block(s, {263, ModeSymbol}, 2);
    s.Symbol(b.main, ModeSymbol);
    s.Bits(3, 8); // SOUND_8: one channel, three models, read at the first symbol
    HandStream::Code models[3];
    for (auto& model : models) model = s.SendCode(289, {1, 4, 37, 52, SoundModeSymbol}, 3, 10);
    s.Bits(5, 15);
    s.Symbol(models[0], 32 + 20); // value 20 -> residual 10 -> sample 10
    s.Symbol(models[0], 32 + 5);  // value 5 -> residual -3 -> sample 7
    s.Symbol(models[0], 1);       // two zero residuals: 7 7
    s.Symbol(models[2], 4);       // after a run: raw value 4 -> residual 2 -> sample 9
    s.Symbol(models[0], SoundModeSymbol);
    s.Bits(0, 8);          // back to LZ77, whose block goes on
    s.Symbol(b.main, 263); // distance class 3: value 4 + two extra bits
    s.Bits("00");
    s.Symbol(b.length, 1); // length 3, copying SOUND output from the window
    EXPECT_EQ(DecodeBlocked(s.Bytes(), 8), (Bytes{10, 7, 7, 7, 9, 10, 7, 7}));
}

TEST(BlockedHandStream, SoundModesAssignBytesToChannels) {
    struct Case {
        unsigned mode;
        unsigned channels;
        Bytes expected;
    };
    // Residuals 10 20 30 40 then 1 1 1 1, each added to the last sample of the byte's channel.
    const std::vector<Case> cases = {
        {3, 1, {10, 30, 60, 100, 101, 102, 103, 104}},
        {4, 2, {10, 20, 40, 60, 41, 61, 42, 62}},
        {5, 3, {10, 20, 40, 40, 41, 21, 42, 41}},
        {6, 3, {10, 20, 30, 60, 11, 61, 31, 62}},
    };
    for (const Case& c : cases) {
        HandStream s;
        const auto b = SendLz77Block(s, {0, ModeSymbol}, 1);
        s.Symbol(b.main, ModeSymbol);
        s.Bits(c.mode, 8);
        const std::vector<unsigned> used = {32 + 2, 32 + 20, 32 + 40, 32 + 60, 32 + 80};
        std::vector<HandStream::Code> models;
        for (unsigned m = 0; m < 3 * c.channels; ++m) models.push_back(s.SendCode(289, used, 3, 10));
        s.Bits(8, 15);
        // Every model has the same code, so which model a channel uses does not change the bits.
        for (unsigned value : {20, 40, 60, 80, 2, 2, 2, 2}) s.Symbol(models[0], 32 + value);
        EXPECT_EQ(DecodeBlocked(s.Bytes(), 8), c.expected) << "mode " << c.mode;
    }
}

TEST(BlockedHandStream, PicRowsFromNeighboursAndContexts) {
    HandStream s;
    const auto b = SendLz77Block(s, {263, ModeSymbol}, 2);
    s.Symbol(b.main, ModeSymbol);
    s.Bits(7, 8);                  // PIC
    s.Bits("000000000100 0");      // WIDTH 4 (k = 12)
    s.Bits("10 0");                // PLANES 2 (k = 2)
    s.Bits("1");                   // row 1
    s.Bits("000 0");               // plane 0, x 0: context 0, k 3, error 0 -> 0
    s.Bits("10 110");              // x 2: context 0 again, average 4/2 -> k 2, error +5 -> 5
    s.Bits("01");                  // plane 1, variant 1
    s.Bits("011 0");               // x 1: A = 128, error -2 -> 126 -> 126 + 0 - 128 = 254
    s.Bits("010 0");               // x 3: context 1, error +1 -> 129 -> 129 + 5 - 128 = 6
    s.Bits("1");                   // row 2, above: 0 254 5 6
    s.Bits("110 0");               // x 0: context 162, A = 0, error +3 -> 3
    s.Bits("000 0");               // x 2: context 146, A = 5, error 0 -> 5
    s.Bits("10");                  // plane 1, variant 2
    s.Bits("001 0");               // x 1: context 153, A = 126, error -1 -> 125 -> 125 + 2 - 128 = 255
    s.Bits("100 0");               // x 3: context 143, A = 131, error +2 -> 133 -> 133 + 3 - 128 = 8
    s.Bits("0");                   // a mode instruction instead of a row
    s.Bits(0, 8);                  // LZ77
    s.Symbol(b.main, 263);         // distance value 7
    s.Bits("11");
    s.Symbol(b.length, 0);         // length 2
    EXPECT_EQ(DecodeBlocked(s.Bytes(), 10), (Bytes{0, 254, 5, 6, 3, 255, 5, 8, 0, 254}));
}

TEST(BlockedHandStream, MalformedInstructionsAreDamagedData) {
    struct Case {
        const char* name;
        std::string bits; // after the mode symbol
    };
    const std::vector<Case> cases = {
        {"mode 8", "00001000"},
        {"delta distance 0", "00000001 00000000 00000000000000100"},
        {"delta length not a multiple", "00000001 00000011 00000000000000100"},
        {"pic width 0", "00000111 000000000000 0 01 0"},
        {"pic planes 0", "00000111 000000000100 0 00 0"},
    };
    for (const Case& c : cases) {
        HandStream s;
        const auto b = SendLz77Block(s, {0, ModeSymbol}, 3);
        s.Symbol(b.main, ModeSymbol);
        s.Bits(c.bits);
        s.Bits(std::string(64, '1'));
        try {
            DecodeBlocked(s.Bytes(), 64);
            ADD_FAILURE() << c.name << " decoded";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.Code(), ErrorCode::DamagedData) << c.name;
        }
    }
}

TEST(BlockedHandStream, SoundCannotMakeTheLastOneToThreeBytes) {
    HandStream s;
    const auto b = SendLz77Block(s, {0, ModeSymbol}, 1);
    s.Symbol(b.main, ModeSymbol);
    s.Bits(3, 8);
    HandStream::Code models[3];
    for (auto& model : models) model = s.SendCode(289, {32, 33}, 1, 10);
    s.Bits(100, 15);
    for (int i = 0; i < 8; ++i) s.Symbol(models[0], 32);
    try {
        DecodeBlocked(s.Bytes(), 6);
        ADD_FAILURE() << "decoded";
    } catch (const Failure& failure) {
        EXPECT_EQ(failure.Code(), ErrorCode::DamagedData);
    }
}

} // namespace
} // namespace kuv::ace
