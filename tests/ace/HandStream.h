#pragma once
// For decoder tests: writes a packed stream bit by bit the way the format describes it (32-bit
// little-endian words, most significant bit first), including Huffman code transmissions, so that
// decoder tests do not depend on our encoder.

#include "ace/HuffmanDecoder.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace kuv::ace::testing {

class HandStream {
public:
    struct Code {
        std::map<unsigned, std::pair<uint32_t, unsigned>> bits; // symbol -> (code value, length)
    };

    void Bits(uint32_t value, unsigned count) {
        for (unsigned i = count; i-- > 0;) bits_.push_back((value >> i) & 1);
    }
    // Bits written as a string of '0' and '1' (spaces ignored), to follow a hand calculation.
    void Bits(const std::string& text) {
        for (char c : text)
            if (c == '0' || c == '1') bits_.push_back(c == '1');
    }

    // Transmits a code in which every listed symbol has `length` bits (5.3), with `count` lengths
    // sent, and returns its code values (5.2).
    Code SendCode(unsigned count, const std::vector<unsigned>& symbols, unsigned length, unsigned maxLength) {
        std::vector<uint8_t> lengths(count, 0);
        for (unsigned s : symbols) lengths.at(s) = static_cast<uint8_t>(length);
        // LOW = length - 1 and RANGE = 2: every value is 0 (unused) or 1 (used); sent as differences.
        Bits(count - 1, 9);
        Bits(length - 1, 4);
        Bits(2, 4);
        // Pre-code: symbols 0 and 1 with one bit each, symbol 2 (runs) unused.
        const std::vector<uint8_t> preLengths = {1, 1, 0};
        for (uint8_t l : preLengths) Bits(l, 3);
        const Code pre = CodesOf(preLengths, 7);
        unsigned previous = 0;
        for (unsigned i = 0; i < count; ++i) {
            const unsigned t = lengths[i] == 0 ? 0 : 1;
            Symbol(pre, (t + 2 - previous) % 2);
            previous = t;
        }
        return CodesOf(lengths, maxLength);
    }

    void Symbol(const Code& code, unsigned symbol) {
        const auto& [value, length] = code.bits.at(symbol);
        Bits(value, length);
    }

    // How many bits were written so far.
    size_t BitCount() const { return bits_.size(); }

    // Zero bits up to the next whole word, then the bytes.
    std::vector<uint8_t> Bytes() const {
        std::vector<bool> padded = bits_;
        while (padded.size() % 32 != 0) padded.push_back(false);
        std::vector<uint8_t> bytes;
        for (size_t word = 0; word < padded.size(); word += 32) {
            uint32_t value = 0;
            for (size_t i = 0; i < 32; ++i) value = value << 1 | padded[word + i];
            for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(value >> (8 * b)));
        }
        return bytes;
    }

    // Code values by the format's rule: walking the sorted symbols from the shortest code, each
    // symbol takes the next 2^(M-l) table slots; its code is its first slot >> (M-l).
    static Code CodesOf(const std::vector<uint8_t>& lengths, unsigned maxLength) {
        const std::vector<uint16_t> sorted = HuffmanDecoder::SortedSymbols(lengths);
        size_t used = 0;
        while (used < sorted.size() && lengths[sorted[used]] > 0) ++used;
        Code code;
        uint32_t slot = 0;
        for (size_t k = used; k-- > 0;) {
            const unsigned length = lengths[sorted[k]];
            code.bits[sorted[k]] = {slot >> (maxLength - length), length};
            slot += 1u << (maxLength - length);
        }
        return code;
    }

private:
    std::vector<bool> bits_;
};

} // namespace kuv::ace::testing
