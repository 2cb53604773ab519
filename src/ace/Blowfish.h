#pragma once
// The Blowfish block cipher (16 rounds) on a pair of 32-bit words. The initial tables are a
// parameter, since the archive format's variant changes a few S-box entries; the key is given as
// 32-bit words that are XORed into the P-array in turn before the usual key schedule.

#include <array>
#include <cstdint>
#include <span>

namespace kuv::ace {

struct BlowfishTables {
    std::array<uint32_t, 18> p;
    std::array<std::array<uint32_t, 256>, 4> s;
};

// The published initial tables (the hexadecimal digits of pi).
const BlowfishTables& StandardBlowfishTables();

class Blowfish {
public:
    // `keyWords` must not be empty; P[i] is XORed with keyWords[i % size]. A byte key whose length
    // is a multiple of four is the same as its big-endian words.
    Blowfish(const BlowfishTables& initial, std::span<const uint32_t> keyWords);
    ~Blowfish();
    Blowfish(const Blowfish&) = delete;
    Blowfish& operator=(const Blowfish&) = delete;

    void Encrypt(uint32_t& left, uint32_t& right) const;
    void Decrypt(uint32_t& left, uint32_t& right) const;

private:
    uint32_t Round(uint32_t x) const {
        return ((state_.s[0][x >> 24] + state_.s[1][(x >> 16) & 0xFF]) ^ state_.s[2][(x >> 8) & 0xFF]) +
               state_.s[3][x & 0xFF];
    }

    BlowfishTables state_;
};

} // namespace kuv::ace
