// The format's building blocks against its published test vectors.
#include "HandStream.h"

#include "ace/BitReader.h"
#include "ace/Crc32.h"
#include "ace/HuffmanDecoder.h"
#include "ace/Lz77Decoder.h"
#include "ace/Result.h"
#include "ace/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace kuv::ace;

namespace {

// Copies a string's characters as bytes for the byte-level APIs.
std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// HeaderCheck must be the low 16 bits of the full value, 0xC6D9 of 0x340BC6D9. Updating with 4
// bytes and then 5 must equal one pass, so Update keeps its running state between calls.
TEST(Crc32, MatchesTheTestVectors) {
    const auto digits = Bytes("123456789");
    EXPECT_EQ(Crc32::Of(digits), 0x340BC6D9u);
    EXPECT_EQ(Crc32::HeaderCheck(digits), 0xC6D9u);
    EXPECT_EQ(Crc32::Of({}), 0xFFFFFFFFu);
    Crc32 split;
    split.Update(std::span(digits).first(4));
    split.Update(std::span(digits).subspan(4));
    EXPECT_EQ(split.Value(), 0x340BC6D9u);
}

// Each 4 bytes form a little-endian word that is read from its top bit: the first word is
// 0x33323130, whose top 31 bits are 0x19991898. The 3-bit read takes that word's last bit and the
// top two bits of 0x37363534, all 0. The 5-bit read then gets 11011 = 27, so reads cross word
// boundaries.
TEST(BitReader, ReadsWordsMostSignificantBitFirst) {
    const auto bytes = Bytes("01234567");
    MemoryByteSource source(bytes);
    BitReader bits(source);
    EXPECT_EQ(bits.Read(31), 0x19991898u);
    EXPECT_EQ(bits.Read(3), 0u);
    EXPECT_EQ(bits.Read(5), 27u);
}

// Two bytes make the word 0x0000FFFF, so 16 bits give 0 and the next 16 give 0xFFFF. Past the 32
// real bits, Peek still yields zeros but a Skip of one bit must throw.
TEST(BitReader, PeeksZerosPastTheEndButRefusesToConsumeThem) {
    const std::vector<uint8_t> bytes{0xFF, 0xFF}; // a short last word reads as zero-padded
    MemoryByteSource source(bytes);
    BitReader bits(source);
    EXPECT_EQ(bits.Read(16), 0u);
    EXPECT_EQ(bits.Read(16), 0xFFFFu);
    EXPECT_EQ(bits.ConsumedBits(), 32u);
    EXPECT_EQ(bits.Peek(11), 0u);
    EXPECT_THROW(bits.Skip(1), Failure);
}

// Larger keys come first, but among equal keys the expected order is not ascending symbol number
// (key 0 in the first case yields 5, 6, 2, 1), so these vectors pin down the order the format
// uses.
TEST(HuffmanDecoder, SortsEqualKeysInTheFormatsOrder) {
    const std::vector<uint8_t> keys{1, 0, 0, 1, 2, 0, 0};
    EXPECT_EQ(HuffmanDecoder::SortedSymbols(keys), (std::vector<uint16_t>{4, 0, 3, 5, 6, 2, 1}));
    const std::vector<uint8_t> second{3, 3, 2, 2, 2, 0};
    EXPECT_EQ(HuffmanDecoder::SortedSymbols(second), (std::vector<uint16_t>{0, 1, 3, 4, 2, 5}));
}

struct CodeCase {
    std::vector<uint8_t> lengths;
    std::vector<std::pair<std::string, unsigned>> codes; // bit string -> symbol
};

// With lengths 2, 2, 2, 3, 3, symbol 2 gets 00 and symbol 0 gets 10, following SortedSymbols. Each
// case is built with three longest lengths to show that the bit strings stay the same.
TEST(HuffmanDecoder, AssignsCodesByTheSortNotBySymbolNumber) {
    const std::vector<CodeCase> cases{
        {{2, 2, 2, 3, 3}, {{"00", 2}, {"01", 1}, {"10", 0}, {"110", 3}, {"111", 4}}},
        {{3, 3, 2, 2, 2, 0}, {{"00", 2}, {"01", 4}, {"10", 3}, {"110", 1}, {"111", 0}}},
    };
    // The table has the same resolution whatever the longest code may be (7 for pre-codes).
    for (const auto& testCase : cases)
        for (const unsigned maxLength : {3u, 7u, 11u}) {
            HuffmanDecoder code;
            code.Build(testCase.lengths, maxLength);
            for (const auto& [bitString, symbol] : testCase.codes) {
                // BitReader reads a word's top bit first, so the bit string goes to the top of a
                // word that is then stored little-endian: "110" is 0xC0000000, stored as the bytes
                // 00 00 00 C0.
                uint32_t word = 0;
                for (size_t i = 0; i < bitString.size(); ++i)
                    if (bitString[i] == '1') word |= 0x80000000u >> i;
                const std::vector<uint8_t> bytes{uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16),
                                                 uint8_t(word >> 24)};
                MemoryByteSource source(bytes);
                BitReader bits(source);
                EXPECT_EQ(code.Decode(bits), symbol) << bitString << " longest " << maxLength;
                // The word's remaining bits are zero, so a Decode that took too few bits would
                // leave a trailing 1 of the code in this read.
                const auto rest = 32 - static_cast<unsigned>(bitString.size()) - 1;
                EXPECT_EQ(bits.Read(rest), 0u); // consumed exactly
            }
        }
}

// Three 1-bit codes need more than the two 1-bit strings there are, and a length of 12 exceeds the
// limit of 11.
TEST(HuffmanDecoder, RejectsOverSubscribedAndTooLongCodes) {
    HuffmanDecoder code;
    EXPECT_THROW(code.Build(std::vector<uint8_t>{1, 1, 1}, 11), Failure);
    EXPECT_THROW(code.Build(std::vector<uint8_t>{12, 1}, 11), Failure);
}

TEST(Lz77Decoder, DecodesTheSampleBlock) {
    const std::vector<uint8_t> packed{0x89, 0xb6, 0x09, 0x83, 0xbd, 0xf7, 0xec, 0xad, 0xef, 0x3d,
                                      0xbd, 0xe2, 0x97, 0xf7, 0xde, 0x7b, 0x27, 0x81, 0xc0, 0x04,
                                      0x17, 0xbc, 0x01, 0x40, 0x00, 0x00, 0x00, 0x50};
    std::string expected;
    for (int i = 0; i < 8; ++i) expected += "abc";
    expected += "\r\n";
    // Output in chunks of 5 so a match is cut across calls.
    MemoryByteSource source(packed);
    Window window;
    // The decoder is told the entry's 26 bytes. Decode fills at most the span given and returns
    // the count written, 0 once the entry is complete, so 5-byte chunks take five full calls and
    // one of 1.
    Lz77Decoder decoder({source, window, expected.size()});
    std::string output;
    uint8_t chunk[5];
    while (size_t count = decoder.Decode(chunk)) output.append(chunk, chunk + count);
    EXPECT_EQ(output, expected);
    EXPECT_EQ(Crc32::Of(Bytes(output)), 0xEBE5C6D6u);
}

// Decoding must throw before Decode returns 0; ending quietly short of the 1000 announced bytes
// would fail the test.
TEST(Lz77Decoder, EndsCorruptStreamsWithAnError) {
    const std::vector<uint8_t> zeros(64, 0);
    MemoryByteSource source(zeros);
    Window window;
    Lz77Decoder decoder({source, window, 1000});
    uint8_t chunk[64];
    EXPECT_THROW(
        {
            while (decoder.Decode(chunk)) {
            }
        },
        Failure);
}

TEST(Lz77Decoder, NamesTheFaultOfADamagedStreamAndWhereItIs) {
    using kuv::ace::testing::HandStream;
    constexpr unsigned CachedDistance = 256, DistanceValueOne = 261, Mode = 283, OutOfRange = 284;
    struct Case {
        const char* name;
        uint64_t entrySize;
        std::function<void(HandStream&, const HandStream::Code& main, const HandStream::Code& length)> bad;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"symbol past the mode symbol", 100,
         [](HandStream& s, auto& main, auto&) { s.Symbol(main, OutOfRange); }, "main symbol out of range"},
        {"mode symbol", 100, [](HandStream& s, auto& main, auto&) { s.Symbol(main, Mode); },
         "mode instruction in an ACE 1.0 entry"},
        {"distance 2 after 1 byte of ten", 10,
         [](HandStream& s, auto& main, auto& length) {
             // Per the case name, this is distance 2 with the shortest length, yet only 'a' has
             // been written.
             s.Symbol(main, DistanceValueOne);
             s.Symbol(length, 0);
         },
         "match reaches before the data"},
        {"5 bytes where 2 are missing", 3,
         [](HandStream& s, auto& main, auto& length) {
             s.Symbol(main, CachedDistance); // the newest distance, 1 at the start
             s.Symbol(length, 3);            // 3 + 2
         },
         "match runs past the end of the entry"},
    };
    for (const Case& c : cases) {
        // Output in pieces of one byte as well, so that a match never fits in the room asked for.
        for (const size_t piece : {size_t{1}, size_t{64}}) {
            // Each stream holds two code tables, a 15-bit symbol count of 50 (the field
            // FirstBlockSymbols reads in the encoding tests), a literal, the damaged symbols and
            // 40 more literals, so data still follows the fault.
            HandStream s;
            const auto main =
                s.SendCode(285, {'a', CachedDistance, DistanceValueOne, Mode, OutOfRange}, 3, 11);
            const auto length = s.SendCode(4, {0, 1, 2, 3}, 2, 11);
            s.Bits(50, 15);
            s.Symbol(main, 'a');
            c.bad(s, main, length);
            // PackedOffset must name the byte holding the bit right after the damaged symbols,
            // failedAt / 8, for both piece sizes.
            const size_t failedAt = s.BitCount();
            for (int i = 0; i < 40; ++i) s.Symbol(main, 'a');
            const std::vector<uint8_t> packed = s.Bytes();
            MemoryByteSource source(packed);
            Window window;
            Lz77Decoder decoder({source, window, c.entrySize});
            std::vector<uint8_t> chunk(piece);
            try {
                while (decoder.Decode(chunk) != 0) {
                }
                ADD_FAILURE() << c.name << ": decoded";
            } catch (const Failure& failure) {
                EXPECT_EQ(failure.Code(), ErrorCode::DamagedData) << c.name;
                EXPECT_STREQ(failure.what(), c.message) << c.name << ", pieces of " << piece;
                EXPECT_EQ(decoder.PackedOffset(), failedAt / 8) << c.name << ", pieces of " << piece;
            }
        }
    }
}

} // namespace

namespace {

// As the sizes show, the ring is the expected byte count rounded up to a power of two, 4096 for
// 3000. A later, larger Reserve moves the history into a bigger ring, 131072 for 100000 bytes, and
// 2^22 is the upper bound.
TEST(Window, GrowsOnlyAsFarAsHistoryCanReachAndKeepsIt) {
    Window window;
    window.Reserve(20, 3000); // a 1 MiB dictionary, but only 3000 bytes will ever be written
    EXPECT_EQ(window.size(), 4096u);
    for (int i = 0; i < 3000; ++i) window.Put(static_cast<uint8_t>(i));
    EXPECT_TRUE(window.CanReach(3000));
    EXPECT_FALSE(window.CanReach(3001));
    window.Reserve(20, 100000); // the next entry is larger: the history moves into a larger ring
    EXPECT_EQ(window.size(), 131072u);
    EXPECT_EQ(window.Back(1), static_cast<uint8_t>(2999));
    EXPECT_EQ(window.Back(3000), 0u);
    window.Reserve(30, UINT64_MAX); // dictionary sizes are capped at 4 MiB
    EXPECT_EQ(window.size(), size_t{1} << 22);
    EXPECT_EQ(window.Back(2), static_cast<uint8_t>(2998));
}

TEST(Window, KeepsTheLastDictionaryThroughEveryMove) {
    Window window;
    window.Reserve(10); // 1 KiB
    // Adding position / 251 breaks the period of 256 that position * 7 alone has, so a read that
    // is off by a multiple of 256 still shows.
    auto byteAt = [](uint64_t position) { return static_cast<uint8_t>(position * 7 + position / 251); };
    uint64_t written = 0;
    auto expectHistory = [&] {
        EXPECT_EQ(window.total(), written);
        EXPECT_EQ(window.Reach(), std::min<uint64_t>(written, 1024));
        for (size_t distance = 1; distance <= window.Reach(); ++distance)
            ASSERT_EQ(window.Back(distance), byteAt(written - distance)) << "distance " << distance;
    };
    for (; written < 700; ++written) window.Put(byteAt(written));
    expectHistory();
    // Bulk writes and direct writes through Room cross the buffer's end several times.
    for (int round = 0; round < 6; ++round) {
        std::vector<uint8_t> bulk(900);
        for (size_t i = 0; i < bulk.size(); ++i) bulk[i] = byteAt(written + i);
        window.Put(bulk);
        written += bulk.size();
        expectHistory();
        // Room gives writable space of at least the asked size at the write position; those bytes
        // become history only through Commit.
        const std::span<uint8_t> room = window.Room(1000);
        ASSERT_GE(room.size(), 1000u);
        for (size_t i = 0; i < 1000; ++i) room[i] = byteAt(written + i);
        window.Commit(1000);
        written += 1000;
        expectHistory();
    }
}

} // namespace
