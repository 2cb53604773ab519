// The encoding building blocks, each checked against the decoding side or the format's vectors.
#include "ace/BitReader.h"
#include "ace/BitWriter.h"
#include "ace/CodeLengths.h"
#include "ace/CodeTableWriter.h"
#include "ace/HuffmanDecoder.h"
#include "ace/HuffmanEncoder.h"
#include "ace/HuffmanLengths.h"
#include "ace/Lz77Decoder.h"
#include "ace/Lz77Encoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace kuv::ace;

namespace {

// Bits fill each 32-bit word from its top, and the word is stored little-endian. 0x19991898 in 31
// bits plus a 0 bit make 0x33323130, the bytes '0' '1' '2' '3'. Then 101 at the top of the next
// word, padded with zeros, makes 0xA0000000, stored as 00 00 00 A0.
TEST(BitWriter, FillsWordsFromTheTopAndStoresThemLittleEndian) {
    BitWriter bits;
    bits.Write(0x19991898u, 31);
    bits.Write(0, 1);
    bits.Write(0b101, 3);
    bits.PadToWord();
    const std::vector<uint8_t> expected{'0', '1', '2', '3', 0x00, 0x00, 0x00, 0xA0};
    EXPECT_EQ(bits.Bytes(), expected);
}

// The expected codes are the same bit strings the decoder test reads, so writer and reader agree
// on the order in which codes are assigned.
TEST(HuffmanEncoder, AssignsTheCodesTheDecoderExpects) {
    struct Case {
        std::vector<uint8_t> lengths;
        std::vector<std::pair<unsigned, uint16_t>> codes; // symbol -> code value
    };
    const std::vector<Case> cases{
        {{2, 2, 2, 3, 3}, {{2, 0b00}, {1, 0b01}, {0, 0b10}, {3, 0b110}, {4, 0b111}}},
        {{3, 3, 2, 2, 2, 0}, {{2, 0b00}, {4, 0b01}, {3, 0b10}, {1, 0b110}, {0, 0b111}}},
    };
    for (const Case& c : cases) {
        const HuffmanEncoder code(c.lengths, 11);
        for (const auto& [symbol, value] : c.codes) EXPECT_EQ(code.Code(symbol), value) << symbol;
    }
}

// Sums 2^(maxBits - length) over the used symbols and returns what is left of 2^maxBits. A result
// of 0 means a complete code with no unused bit strings: lengths 1, 2, 2 under a limit of 2 use 2
// + 1 + 1 = 4 of 4.
unsigned KraftDeficit(const std::vector<uint8_t>& lengths, unsigned maxBits) {
    unsigned used = 0;
    for (uint8_t length : lengths)
        if (length != 0) used += 1u << (maxBits - length);
    return (1u << maxBits) - used;
}

// Each case must give a length for every symbol, 0 exactly for the unused ones, none above the
// limit, and a complete code. Without a limit, thirty Fibonacci weights would need codes far
// deeper than 11.
TEST(HuffmanLengths, GivesCompleteCodesWithinTheLimit) {
    std::vector<uint32_t> fibonacci{1, 1};
    while (fibonacci.size() < 30)
        fibonacci.push_back(fibonacci[fibonacci.size() - 1] + fibonacci[fibonacci.size() - 2]);
    std::vector<uint32_t> withGaps(283, 0);
    withGaps[7] = 1000;
    withGaps[200] = 1;
    withGaps[282] = 5;
    const std::vector<std::pair<std::vector<uint32_t>, unsigned>> cases{
        {fibonacci, 11}, {fibonacci, 7}, {withGaps, 11}, {std::vector<uint32_t>(256, 9), 11}};
    for (const auto& [frequencies, maxBits] : cases) {
        const auto lengths = BuildLimitedLengths(frequencies, maxBits);
        ASSERT_EQ(lengths.size(), frequencies.size());
        EXPECT_EQ(KraftDeficit(lengths, maxBits), 0u);
        for (size_t s = 0; s < lengths.size(); ++s) {
            EXPECT_LE(lengths[s], maxBits);
            EXPECT_EQ(lengths[s] == 0, frequencies[s] == 0) << s;
        }
    }
    // Without a binding limit the result is the plain Huffman code: 1000/5/1 gives 1, 2, 2.
    const auto lengths = BuildLimitedLengths(withGaps, 11);
    EXPECT_EQ(lengths[7], 1);
    EXPECT_EQ(lengths[282], 2);
    EXPECT_EQ(lengths[200], 2);
    // A limit of 7 on 30 Fibonacci weights must flatten the deepest codes to exactly 7.
    EXPECT_EQ(BuildLimitedLengths(fibonacci, 7)[0], 7);
}

// A code needs at least two symbols. A lone used symbol, 65, is paired with symbol 0, and with no
// used symbol at all, symbols 0 and 1 get 1-bit codes.
TEST(HuffmanLengths, GivesEveryCodeAtLeastTwoSymbols) {
    std::vector<uint32_t> one(256, 0);
    one[65] = 10;
    auto lengths = BuildLimitedLengths(one, 11);
    EXPECT_EQ(lengths[65], 1);
    EXPECT_EQ(lengths[0], 1);
    lengths = BuildLimitedLengths(std::vector<uint32_t>(256, 0), 11);
    EXPECT_EQ(lengths[0], 1);
    EXPECT_EQ(lengths[1], 1);
}

// Writes a code table and every symbol once, then reads them back with the decoder.
void ExpectTableRoundTrip(const std::vector<uint8_t>& lengths) {
    BitWriter bits;
    const HuffmanEncoder code = WriteCodeTable(bits, lengths, 11);
    // CodeTableBits must predict exactly how many bits WriteCodeTable wrote.
    EXPECT_EQ(bits.BitCount(), CodeTableBits(lengths));
    std::vector<unsigned> symbols;
    for (unsigned s = 0; s < lengths.size(); ++s)
        if (lengths[s] != 0) symbols.push_back(s);
    for (unsigned s : symbols) code.Write(bits, s);
    bits.PadToWord();

    MemoryByteSource source(bits.Bytes());
    BitReader reader(source);
    HuffmanDecoder decoder;
    // The table is read back as the main code, and each used symbol must then decode in order.
    // ASSERT stops at the first mismatch, since every later read would be misaligned.
    ReadCode(reader, Lz77MainCode, decoder);
    for (unsigned s : symbols) ASSERT_EQ(decoder.Decode(reader), s);
}

TEST(CodeTableWriter, TablesReadBackThroughTheDecoder) {
    std::mt19937 random(7);
    std::vector<uint32_t> frequencies(283);
    for (int round = 0; round < 40; ++round) {
        // Sparse and dense tables, with long zero runs and lengths spread from 1 to 11.
        for (auto& f : frequencies) f = random() % 4 == 0 ? 0 : (1u << (random() % 14)) + random() % 3;
        ExpectTableRoundTrip(BuildLimitedLengths(frequencies, 11));
    }
    // Edge tables: two 1-bit codes, used symbols only after a long run of unused ones, and lengths
    // falling from 11 to 1.
    ExpectTableRoundTrip({1, 1});
    ExpectTableRoundTrip({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1});
    ExpectTableRoundTrip({11, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
}

std::vector<uint8_t> Encode(Lz77Encoder& encoder, const std::vector<uint8_t>& data,
                            Lz77Encoder::History history) {
    std::vector<uint8_t> packed;
    encoder.BeginEntry(
        [&](std::span<const uint8_t> bytes) { packed.insert(packed.end(), bytes.begin(), bytes.end()); },
        history);
    // Feed in uneven pieces so that the encoder's buffering is exercised.
    for (size_t at = 0; at < data.size();) {
        // Piece sizes vary from 1 to 300000 bytes; the first piece is always 1 byte, since at
        // starts at 0.
        const size_t piece = std::min<size_t>(data.size() - at, 1 + (at * 7919) % 300000);
        encoder.Write(std::span(data).subspan(at, piece));
        at += piece;
    }
    encoder.EndEntry();
    return packed;
}

std::vector<uint8_t> Decode(const std::vector<uint8_t>& packed, Window& window, size_t size) {
    MemoryByteSource source(packed);
    Lz77Decoder decoder({source, window, size});
    std::vector<uint8_t> out(size);
    size_t done = 0;
    while (size_t count = decoder.Decode(std::span(out).subspan(done))) done += count;
    out.resize(done);
    return out;
}

// Deterministic test data of exactly size bytes: repeated words, random noise, byte runs of up to
// 599, and 300-byte copies from earlier data once more than 1000 bytes exist.
std::vector<uint8_t> MixedData(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> data;
    const std::string words[] = {"window ", "archive ", "volume ", "entry ", "header\r\n", "the ", "of "};
    while (data.size() < size) {
        switch (random() % 4) {
        case 0: // text
            for (int i = 0; i < 50; ++i) {
                const std::string& w = words[random() % 7];
                data.insert(data.end(), w.begin(), w.end());
            }
            break;
        case 1: // noise
            for (int i = 0; i < 200; ++i) data.push_back(static_cast<uint8_t>(random()));
            break;
        case 2: // a run
            data.insert(data.end(), random() % 600, static_cast<uint8_t>(random()));
            break;
        default: // a copy from far back, to use long distances
            if (data.size() > 1000) {
                // from stays below size - 500, so the 300 bytes copied always lie inside data.
                const size_t from = random() % (data.size() - 500);
                std::vector<uint8_t> copy(data.begin() + static_cast<std::ptrdiff_t>(from),
                                          data.begin() + static_cast<std::ptrdiff_t>(from + 300));
                data.insert(data.end(), copy.begin(), copy.end());
            }
        }
    }
    data.resize(size);
    return data;
}

TEST(Lz77Encoder, RoundTripsAtEveryLevel) {
    const std::vector<std::vector<uint8_t>> inputs{
        {'a'}, {'a', 'b'}, std::vector<uint8_t>(100000, 0), MixedData(3 << 19, 1), MixedData(40000, 2)};
    for (int level = 1; level <= 5; ++level) {
        for (const auto& input : inputs) {
            Lz77Encoder encoder(static_cast<CompressionLevel>(level), 16);
            const auto packed = Encode(encoder, input, Lz77Encoder::History::Reset);
            // Every packed entry is padded to whole 32-bit words.
            EXPECT_EQ(packed.size() % 4, 0u);
            Window window;
            window.Reserve(16);
            EXPECT_EQ(Decode(packed, window, input.size()), input)
                << "level " << level << " size " << input.size();
        }
    }
}

TEST(Lz77Encoder, SolidEntriesReferToEarlierEntriesAndStoredBytes) {
    const auto first = MixedData(200000, 3);
    const std::vector<uint8_t> stored(first.begin() + 1000, first.begin() + 5000);
    std::vector<uint8_t> second(first.begin() + 50000, first.begin() + 120000);
    Lz77Encoder encoder(CompressionLevel::Normal, 20);
    const auto packedFirst = Encode(encoder, first, Lz77Encoder::History::Reset);
    // The stored bytes join the encoder's history. The decoder must Put the same bytes into its
    // window at the same point, or the second entry's distances would land on other data.
    encoder.AddHistory(stored);
    const auto packedSecond = Encode(encoder, second, Lz77Encoder::History::Keep);
    // The second entry repeats earlier data, so it must cost far less than itself.
    EXPECT_LT(packedSecond.size(), second.size() / 50);

    Window window;
    window.Reserve(20);
    EXPECT_EQ(Decode(packedFirst, window, first.size()), first);
    window.Put(stored);
    EXPECT_EQ(Decode(packedSecond, window, second.size()), second);
}

TEST(Lz77Encoder, FindsTheRepeatOfDataWithoutMatches) {
    // Noise makes the encoder search ever more sparsely; the second copy must still be found,
    // by the chains when it lies within their reach (256 KiB at the normal level) and by the
    // sparse index beyond it.
    struct Case {
        size_t noiseBytes;
        unsigned windowBits;
    };
    // 200000 bytes of noise lie within the 256 KiB the chains reach. The repeats after 400000 and
    // 900000 bytes lie beyond it, where only the sparse index can find them.
    for (const Case c : {Case{200000, 18}, Case{400000, 20}, Case{900000, 20}}) {
        std::mt19937 random(4);
        std::vector<uint8_t> noise(c.noiseBytes);
        for (auto& byte : noise) byte = static_cast<uint8_t>(random());
        std::vector<uint8_t> twice = noise;
        twice.insert(twice.end(), noise.begin(), noise.end());
        Lz77Encoder encoder(CompressionLevel::Normal, c.windowBits);
        const auto packed = Encode(encoder, twice, Lz77Encoder::History::Reset);
        // Storing the noise once plus 5% leaves room for the repeat only if it is coded as
        // matches.
        EXPECT_LT(packed.size(), noise.size() + noise.size() / 20) << c.noiseBytes;
        Window window;
        window.Reserve(c.windowBits);
        EXPECT_EQ(Decode(packed, window, twice.size()), twice) << c.noiseBytes;
    }
}

} // namespace

namespace {

// The symbol count announced by the first block of a packed stream.
unsigned FirstBlockSymbols(const std::vector<uint8_t>& packed) {
    MemoryByteSource source(packed);
    BitReader bits(source);
    HuffmanDecoder mainCode;
    HuffmanDecoder lengthCode;
    ReadCode(bits, Lz77MainCode, mainCode);
    ReadCode(bits, Lz77LengthCode, lengthCode);
    // After the main and length code tables, the block's symbol count is a 15-bit field.
    return bits.Read(15);
}

TEST(Lz77Encoder, FillsBlocksUpToTheLargestSymbolCount) {
    // A literal, then matches of the longest length from the distance cache: slot 2 holds
    // distance 1 at the start and allows 258 bytes, so 1 + 258 * k bytes are exactly 1 + k symbols.
    struct Case {
        size_t matches;
        unsigned firstBlock;
    };
    // 15 bits cap a block at 32767 symbols. 32766 matches plus the literal fill the first block
    // exactly. 32767 matches make 32768 symbols, so the first block still holds 32767, and 100
    // matches give 101.
    for (const Case c : {Case{32766, 32767}, Case{32767, 32767}, Case{100, 101}}) {
        const std::vector<uint8_t> run(1 + 258 * c.matches, 'a');
        Lz77Encoder encoder(CompressionLevel::Normal, 20);
        const auto packed = Encode(encoder, run, Lz77Encoder::History::Reset);
        EXPECT_EQ(FirstBlockSymbols(packed), c.firstBlock);
        Window window;
        window.Reserve(20);
        EXPECT_EQ(Decode(packed, window, run.size()), run);
    }
}

} // namespace
