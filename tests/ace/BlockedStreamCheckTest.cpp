// The structural check that the writer's tests rely on finds each kind of fault in a stream built
// by hand, and passes a stream that keeps to the rules.
#include "HandStream.h"

#include "support/BlockedStreamCheck.h"

#include <gtest/gtest.h>

#include <functional>

namespace kuv::ace {
namespace {

using testing::HandStream;
// Main-code symbol that starts a mode instruction in every stream built here; the Delta helper and
// the case bodies send it before the mode bits.
constexpr unsigned ModeSymbol = 283;

struct Lz77Block {
    HandStream::Code main, length;
};
// Sends the codes of one LZ77 block, then its symbol count. The main code's alphabet holds every
// main symbol the cases use (literals 0, 1, 2, 0x90 and 0xE8, the match symbol 260 and
// ModeSymbol), so any case body can be written with the returned codes.
Lz77Block SendLz77Block(HandStream& s, unsigned symbolCount) {
    Lz77Block block;
    block.main = s.SendCode(284, {0, 1, 2, 0x90, 0xE8, 260, ModeSymbol}, 3, 11);
    block.length = s.SendCode(4, {0, 1, 2, 3}, 2, 11);
    // The symbol count goes out in 15 bits, after both codes.
    s.Bits(symbolCount, 15);
    return block;
}

// Writes a DELTA instruction: ModeSymbol, mode 1, the distance in 8 bits and the block length in
// 17 bits. The check reads the distance as the plane count, so Delta(s, b, 3, 4) fails because 4
// is not divisible by 3. The 17 bits let a length of 65537 be sent, to test the 1..65536 range.
void Delta(HandStream& s, const Lz77Block& b, unsigned distance, unsigned length) {
    s.Symbol(b.main, ModeSymbol);
    s.Bits(1, 8);
    s.Bits(distance, 8);
    s.Bits(length, 17);
}

// Runs the structural check on the bytes written so far, with a Window that nothing here reserves.
testing::BlockedStreamReport Check(const HandStream& s, uint64_t size) {
    const std::vector<uint8_t> packed = s.Bytes();
    MemoryByteSource source(packed);
    Window window;
    return testing::CheckBlockedStream(source, window, size);
}

TEST(BlockedStreamCheck, FindsEveryKindOfFault) {
    struct Case {
        const char* name;
        uint64_t size;
        std::function<void(HandStream&, const Lz77Block&)> body;
        std::string fault; // empty: none
    };
    const std::vector<Case> cases = {
        {"two blocks under one instruction", 8,
         [](HandStream& s, const Lz77Block& b) {
             // A four-byte block with two planes, then eight literals: the last four literals
             // follow the block with no instruction of their own.
             Delta(s, b, 2, 4);
             for (int i = 0; i < 8; ++i) s.Symbol(b.main, 1);
         },
         "DELTA block without an instruction after it"},
        {"a match past the block end", 8,
         [](HandStream& s, const Lz77Block& b) {
             // Two literals and a three-byte match make five bytes in a four-byte block. The
             // second block's three literals bring the entry to its size of 8.
             Delta(s, b, 2, 4);
             s.Symbol(b.main, 1);
             s.Symbol(b.main, 2);
             s.Symbol(b.main, 260); // distance 1
             s.Symbol(b.length, 1); // three bytes: one past the block
             Delta(s, b, 2, 4);
             for (int i = 0; i < 3; ++i) s.Symbol(b.main, 1);
         },
         "LZ77 match runs past the end of a DELTA block"},
        {"a block longer than 65,536 bytes", 8,
         [](HandStream& s, const Lz77Block& b) { Delta(s, b, 1, 65537); },
         "DELTA block length 65537 outside 1..65536"},
        {"a block length that is no multiple of the planes", 8,
         [](HandStream& s, const Lz77Block& b) { Delta(s, b, 3, 4); },
         "DELTA block length not a multiple of its planes"},
        {"an instruction inside a block", 8,
         [](HandStream& s, const Lz77Block& b) {
             // One byte into a four-byte block, a mode instruction with mode 0 appears where only
             // the block's bytes may.
             Delta(s, b, 2, 4);
             s.Symbol(b.main, 1);
             s.Symbol(b.main, ModeSymbol);
             s.Bits(0, 8);
         },
         "mode instruction inside a DELTA block"},
        {"EXE bytes pending at the entry end", 5,
         [](HandStream& s, const Lz77Block& b) {
             // Mode 2 opens the EXE segment. Its five bytes end in 0xE8 and one more byte, so
             // bytes are still pending when the entry of size 5 ends.
             s.Symbol(b.main, ModeSymbol);
             s.Bits(2, 8);
             s.Bits(1, 8);
             for (unsigned byte : {0x90, 0x90, 0x90, 0xE8, 0x01}) s.Symbol(b.main, byte);
         },
         "EXE segment leaves bytes pending at the entry end"},
        {"EXE bytes pending before DELTA", 9,
         [](HandStream& s, const Lz77Block& b) {
             s.Symbol(b.main, ModeSymbol);
             s.Bits(2, 8);
             s.Bits(1, 8);
             for (unsigned byte : {0x90, 0x90, 0x90, 0xE8, 0x01}) s.Symbol(b.main, byte);
             // The same EXE bytes are followed directly by a DELTA instruction, with no LZ77
             // segment between them to take the pending bytes.
             Delta(s, b, 2, 4);
             for (int i = 0; i < 4; ++i) s.Symbol(b.main, 1);
         },
         "EXE segment leaves bytes pending before a DELTA, SOUND or PIC segment"},
        {"blocks with instructions of their own, EXE bytes led by LZ77", 17,
         [](HandStream& s, const Lz77Block& b) {
             // The stream that keeps every rule holds the EXE bytes, then mode 0 so an LZ77
             // segment follows them, then three four-byte DELTA blocks (5 + 4 + 4 + 4 = 17). The
             // second block ends with a two-byte match that stops exactly at the block end, and
             // the third has four planes.
             s.Symbol(b.main, ModeSymbol);
             s.Bits(2, 8);
             s.Bits(1, 8);
             for (unsigned byte : {0x90, 0x90, 0x90, 0xE8, 0x01}) s.Symbol(b.main, byte);
             s.Symbol(b.main, ModeSymbol);
             s.Bits(0, 8);
             Delta(s, b, 2, 4);
             for (int i = 0; i < 4; ++i) s.Symbol(b.main, 1);
             Delta(s, b, 2, 4);
             for (int i = 0; i < 2; ++i) s.Symbol(b.main, 1);
             s.Symbol(b.main, 260);
             s.Symbol(b.length, 0); // two bytes: up to the block end
             Delta(s, b, 4, 4);
             for (int i = 0; i < 4; ++i) s.Symbol(b.main, 2);
         },
         ""},
    };
    for (const Case& c : cases) {
        HandStream s;
        // Each case gets a fresh stream that starts with the same LZ77 block.
        const Lz77Block b = SendLz77Block(s, 40);
        c.body(s, b);
        const testing::BlockedStreamReport report = Check(s, c.size);
        if (c.fault.empty()) {
            EXPECT_TRUE(report.faults.empty()) << c.name << ": " << report.faults.front();
            // The stream that keeps the rules sends three DELTA instructions, and each one counts
            // as one block.
            EXPECT_EQ(report.deltaBlocks, 3u) << c.name;
        } else {
            // A faulty case must trip only its own fault, so each stream tests exactly one rule.
            ASSERT_EQ(report.faults.size(), 1u) << c.name;
            EXPECT_EQ(report.faults.front(), c.fault) << c.name;
        }
    }
}

TEST(BlockedStreamCheck, FindsASoundCallThatLeavesOneToThreeBytes) {
    HandStream s;
    // The LZ77 block holds one symbol: the ModeSymbol that switches to SOUND with mode 3.
    const Lz77Block b = SendLz77Block(s, 1);
    s.Symbol(b.main, ModeSymbol);
    s.Bits(3, 8);
    HandStream::Code models[3];
    // Three codes over symbols 32 and 33 are sent for the SOUND call.
    for (auto& model : models) model = s.SendCode(289, {32, 33}, 1, 10);
    s.Bits(100, 15);
    for (int i = 0; i < 4; ++i) s.Symbol(models[0], 32);
    // The entry size of 6 is no multiple of four. After the SOUND call's groups, 1..3 bytes are
    // left, and no mode symbol hands them to LZ77.
    const testing::BlockedStreamReport report = Check(s, 6);
    ASSERT_EQ(report.faults.size(), 1u);
    EXPECT_EQ(report.faults.front(), "SOUND call makes its last group with 1..3 bytes of the entry missing");
}

} // namespace
} // namespace kuv::ace
