/*
 * Plans and writes a Huffman code's length table in the form ReadCode parses. Non-zero lengths are
 * shifted so the shortest maps to 1. Each mapped value is then sent as its difference from the
 * previous one modulo RANGE, and runs of zero differences become one run symbol with a 4-bit
 * count. MakePlan does this planning, and WriteCodeTable and CodeTableBits both use it, so the
 * counted size matches the written one.
 */
#include "ace/CodeTableWriter.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <vector>

#include "ace/HuffmanLengths.h"

namespace kuv::ace {

namespace {

constexpr unsigned CountBits = 9;
constexpr unsigned PreCodeMaxBits = 7;
constexpr unsigned PreLengthBits = 3;
constexpr unsigned MinZeroRun = 4;
// 19 is 4 plus 15, the largest count that 4 extra bits hold.
constexpr unsigned MaxZeroRun = 19;

// One pre-symbol of the transmitted table: a difference value, or the run symbol with its count.
struct PreSymbol {
    uint8_t symbol;
    uint8_t runExtra;
};

struct Plan {
    unsigned low = 0;
    unsigned range = 0;
    std::vector<PreSymbol> symbols;
    std::vector<uint8_t> preLengths;
};

Plan MakePlan(std::span<const uint8_t> lengths) {
    Plan plan;
    unsigned shortest = 255;
    unsigned longest = 0;
    for (uint8_t length : lengths) {
        if (length == 0) continue;
        shortest = std::min<unsigned>(shortest, length);
        longest = std::max<unsigned>(longest, length);
    }
    // At least one non-zero length is needed, or low would come from the unset shortest of 255.
    assert(longest > 0);
    plan.low = shortest - 1;
    // Mapped values run 1..longest-shortest+1, and 0 marks unused symbols. With shortest 3 and
    // longest 7, low is 2 and range is 6.
    plan.range = longest - shortest + 2;

    std::vector<uint8_t> differences(lengths.size());
    unsigned previous = 0;
    for (size_t i = 0; i < lengths.size(); ++i) {
        const unsigned mapped = lengths[i] == 0 ? 0 : lengths[i] - plan.low;
        // Adding range before subtracting keeps the unsigned result non-negative. With range 6,
        // previous 5 and mapped 2, the difference is 3, and the reader's (3+5)%6 gives 2 back.
        differences[i] = static_cast<uint8_t>((mapped + plan.range - previous) % plan.range);
        previous = mapped;
    }
    for (size_t i = 0; i < differences.size();) {
        size_t run = 0;
        while (i + run < differences.size() && differences[i + run] == 0 && run < MaxZeroRun) ++run;
        if (run >= MinZeroRun) {
            plan.symbols.push_back(
                {static_cast<uint8_t>(plan.range), static_cast<uint8_t>(run - MinZeroRun)});
            i += run;
        } else {
            plan.symbols.push_back({differences[i], 0});
            ++i;
        }
    }

    // There are range+1 pre-symbols, and the last one is the run symbol.
    std::vector<uint32_t> frequencies(plan.range + 1, 0);
    for (const PreSymbol& s : plan.symbols) ++frequencies[s.symbol];
    plan.preLengths = BuildLimitedLengths(frequencies, PreCodeMaxBits);
    return plan;
}

} // namespace

HuffmanEncoder WriteCodeTable(BitWriter& out, std::span<const uint8_t> lengths, unsigned maxBits) {
    assert(lengths.size() >= 2 && lengths.size() <= (1u << CountBits));
    const Plan plan = MakePlan(lengths);
    out.Write(static_cast<uint32_t>(lengths.size() - 1), CountBits);
    out.Write(plan.low, 4);
    out.Write(plan.range, 4);
    // The reader reads RANGE+1 of these 3-bit lengths.
    for (uint8_t length : plan.preLengths) out.Write(length, PreLengthBits);
    const HuffmanEncoder preCode(plan.preLengths, PreCodeMaxBits);
    for (const PreSymbol& s : plan.symbols) {
        preCode.Write(out, s.symbol);
        // Only the run symbol carries extra bits: its run length minus four.
        if (s.symbol == plan.range) out.Write(s.runExtra, 4);
    }
    return HuffmanEncoder(lengths, maxBits);
}

uint64_t CodeTableBits(std::span<const uint8_t> lengths) {
    const Plan plan = MakePlan(lengths);
    // 9 count bits, 4 for LOW and 4 for RANGE, then the pre-code lengths.
    uint64_t bits = CountBits + 8 + PreLengthBits * plan.preLengths.size();
    for (const PreSymbol& s : plan.symbols)
        bits += plan.preLengths[s.symbol] + (s.symbol == plan.range ? 4 : 0);
    return bits;
}

} // namespace kuv::ace
