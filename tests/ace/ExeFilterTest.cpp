#include "ace/ExeFilter.h"

#include <gtest/gtest.h>

#include <random>

namespace kuv::ace {
namespace {

using Bytes = std::vector<uint8_t>;
using Operands = ExeFilter::Operands;

Bytes DecodeSegments(const std::vector<std::pair<Operands, Bytes>>& segments) {
    ExeFilter filter(ExeFilter::Direction::Decode);
    Bytes out;
    for (size_t s = 0; s < segments.size(); ++s) {
        if (s > 0) filter.EndSegment(out);
        filter.BeginSegment(segments[s].first, out.size() + filter.HeldCount());
        filter.Feed(segments[s].second, out);
    }
    filter.Flush(out);
    return out;
}

TEST(ExeFilter, DecodesCallAndJumpOperandsByOpcodePosition) {
    struct Case {
        const char* name;
        Operands operands;
        Bytes in;
        Bytes expected;
    };
    const std::vector<Case> cases = {
        // CALL at position 2 with a 32-bit absolute target 0x00001007 -> relative 0x1005.
        {"call32", Operands::Call32, {0x90, 0x90, 0xE8, 0x07, 0x10, 0x00, 0x00, 0x90, 0x90, 0x90, 0x90},
         {0x90, 0x90, 0xE8, 0x05, 0x10, 0x00, 0x00, 0x90, 0x90, 0x90, 0x90}},
        // Wraps below zero modulo 2^32.
        {"call32 wraps", Operands::Call32, {0x90, 0xE8, 0x00, 0x00, 0x00, 0x00, 0x90, 0x90, 0x90, 0x90},
         {0x90, 0xE8, 0xFF, 0xFF, 0xFF, 0xFF, 0x90, 0x90, 0x90, 0x90}},
        // EXE_MODE 0: CALL carries 16 bits only, the next bytes are left alone.
        {"call16", Operands::Call16, {0x90, 0xE8, 0x01, 0x00, 0x33, 0x44, 0x90, 0x90, 0x90, 0x90},
         {0x90, 0xE8, 0x00, 0x00, 0x33, 0x44, 0x90, 0x90, 0x90, 0x90}},
        // JMP is always 16 bits, even with 32-bit calls.
        {"jump16", Operands::Call32, {0x90, 0x90, 0x90, 0xE9, 0x02, 0x00, 0x55, 0x90, 0x90, 0x90, 0x90},
         {0x90, 0x90, 0x90, 0xE9, 0xFF, 0xFF, 0x55, 0x90, 0x90, 0x90, 0x90}},
        // An opcode inside a replaced operand is not an opcode.
        {"skips operand", Operands::Call32, {0xE8, 0xE8, 0x00, 0x00, 0x00, 0x90, 0x90, 0x90, 0x90, 0x90},
         {0xE8, 0xE8, 0x00, 0x00, 0x00, 0x90, 0x90, 0x90, 0x90, 0x90}},
        // LZ77 mode leaves everything as it is.
        {"plain", Operands::None, {0xE8, 0x07, 0x10, 0x00, 0x00, 0x90}, {0xE8, 0x07, 0x10, 0x00, 0x00, 0x90}},
        // At the end of the entry the last four bytes are never decided on and leave unchanged.
        {"end", Operands::Call32, {0x90, 0xE8, 0x05, 0x00, 0x00}, {0x90, 0xE8, 0x05, 0x00, 0x00}},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeSegments({{c.operands, c.in}}), c.expected) << c.name;
}

TEST(ExeFilter, WithholdsTailFromFirstOpcodeAfterStopUntilNextSegment) {
    ExeFilter filter(ExeFilter::Direction::Decode);
    Bytes out;
    filter.BeginSegment(Operands::Call32, out.size() + filter.HeldCount());
    // The loop stops at the E9 (position 4, too close to the end); the E8 after it is withheld.
    filter.Feed(Bytes{0x90, 0x90, 0x90, 0x90, 0xE9, 0x90, 0xE8, 0x10}, out);
    filter.EndSegment(out);
    EXPECT_EQ(out, (Bytes{0x90, 0x90, 0x90, 0x90, 0xE9, 0x90}));
    EXPECT_EQ(filter.HeldCount(), 2u);
    // The next EXE segment decides on the withheld CALL at its own position 6.
    filter.BeginSegment(Operands::Call32, out.size() + filter.HeldCount());
    filter.Feed(Bytes{0x00, 0x00, 0x00, 0x90, 0x90, 0x90, 0x90}, out);
    filter.Flush(out);
    EXPECT_EQ(out, (Bytes{0x90, 0x90, 0x90, 0x90, 0xE9, 0x90, 0xE8, 0x0A, 0x00, 0x00, 0x00, 0x90, 0x90, 0x90,
                          0x90}));
}

TEST(ExeFilter, PendingBytesLeaveUnchangedInPlainSegment) {
    const Bytes out = DecodeSegments({{Operands::Call32, {0x90, 0x90, 0x90, 0x90, 0x90, 0xE8, 0x09}},
                                      {Operands::None, {0x00, 0x00, 0x00, 0x90}}});
    EXPECT_EQ(out, (Bytes{0x90, 0x90, 0x90, 0x90, 0x90, 0xE8, 0x09, 0x00, 0x00, 0x00, 0x90}));
}

TEST(ExeFilter, NoPendingBytesWhenLastDecisionRanToTheEnd) {
    ExeFilter filter(ExeFilter::Direction::Decode);
    Bytes out;
    filter.BeginSegment(Operands::Call32, out.size() + filter.HeldCount());
    filter.Feed(Bytes{0xE8, 0x00, 0x00, 0x00, 0x00}, out);
    filter.EndSegment(out);
    EXPECT_EQ(filter.HeldCount(), 0u);
    EXPECT_EQ(out.size(), 5u);
}

TEST(ExeFilter, EncodeThenDecodeRestoresCodeFedInPieces) {
    std::mt19937 random(7);
    Bytes code(4096);
    for (auto& byte : code) byte = random() % 5 == 0 ? static_cast<uint8_t>(0xE8 + random() % 2)
                                                     : static_cast<uint8_t>(random());
    for (Operands operands : {Operands::Call16, Operands::Call32}) {
        ExeFilter encoder(ExeFilter::Direction::Encode);
        ExeFilter decoder(ExeFilter::Direction::Decode);
        Bytes coded, decoded;
        encoder.BeginSegment(operands, 0);
        decoder.BeginSegment(operands, 0);
        for (size_t at = 0; at < code.size(); at += 97) {
            const size_t n = std::min<size_t>(97, code.size() - at);
            encoder.Feed(std::span(code).subspan(at, n), coded);
        }
        encoder.Flush(coded);
        EXPECT_NE(coded, code);
        decoder.Feed(coded, decoded);
        decoder.Flush(decoded);
        EXPECT_EQ(decoded, code);
    }
}

// The filter holds back the bytes whose decision window is incomplete, so how the data is cut into
// pieces must not change a single output byte, however small the pieces or wherever an opcode falls.
TEST(ExeFilter, DecodedBytesDoNotDependOnPieceSizes) {
    std::mt19937 random(11);
    Bytes code(3000);
    for (auto& byte : code) byte = random() % 4 == 0 ? static_cast<uint8_t>(0xE8 + random() % 2)
                                                     : static_cast<uint8_t>(random());
    for (Operands operands : {Operands::Call16, Operands::Call32}) {
        auto decode = [&](auto pieceSize) {
            ExeFilter filter(ExeFilter::Direction::Decode);
            Bytes out;
            filter.BeginSegment(operands, 1000);
            for (size_t at = 0; at < code.size();) {
                const size_t n = std::min<size_t>(pieceSize(), code.size() - at);
                filter.Feed(std::span(code).subspan(at, n), out);
                at += n;
            }
            filter.Flush(out);
            return out;
        };
        const Bytes whole = decode([&] { return code.size(); });
        ASSERT_EQ(whole.size(), code.size());
        EXPECT_NE(whole, code);
        EXPECT_EQ(decode([] { return size_t{1}; }), whole);
        EXPECT_EQ(decode([] { return size_t{4}; }), whole);
        EXPECT_EQ(decode([&] { return size_t{random() % 9}; }), whole);
    }
}

} // namespace
} // namespace kuv::ace
