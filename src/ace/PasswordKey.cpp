/*
 * Derives the five-word cipher key from a password by one compression round over a single padded
 * block, then wipes the block and the expanded schedule; the returned key wipes its own words when
 * destroyed. The padding is built first, the 80 schedule words next, then the 80 rounds.
 */
#include "ace/PasswordKey.h"

#include "ace/Wipe.h"

#include <algorithm>
#include <bit>

namespace kuv::ace {

PasswordKey::~PasswordKey() {
    Wipe(std::as_writable_bytes(std::span(words)));
}

PasswordKey DerivePasswordKey(std::string_view password) {
    // With at most 50 bytes, the 0x80 marker lands at index 50 or lower, well clear of the length
    // in bytes 60..63.
    password = password.substr(0, MaxPasswordBytes);
    // The block: the password, a 0x80 byte, zeros, and the length in bits in the last word.
    std::array<uint8_t, 64> block{};
    std::copy(password.begin(), password.end(), block.begin());
    block[password.size()] = 0x80;
    const uint32_t lengthBits = static_cast<uint32_t>(password.size() * 8);
    // The bit length is stored low byte first; an 8-byte password puts 64 in block[60] and zeros
    // in 61..63.
    for (size_t i = 0; i < 4; ++i) block[60 + i] = static_cast<uint8_t>(lengthBits >> (8 * i));

    std::array<uint32_t, 80> w;
    for (size_t t = 0; t < 16; ++t)
        w[t] =
            block[4 * t] | block[4 * t + 1] << 8 | block[4 * t + 2] << 16 | uint32_t{block[4 * t + 3]} << 24;
    for (size_t t = 16; t < 80; ++t) w[t] = w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16];

    PasswordKey key{{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0}};
    auto& state = key.words;
    // The rounds work on copies; the key's initial words are kept for the final additions below.
    auto [a, b, c, d, e] = state;
    for (size_t t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const uint32_t next = std::rotl(a, 5) + f + e + k + w[t];
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = next;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;

    // The block and schedule held password-derived data, so both are cleared before returning.
    Wipe(std::as_writable_bytes(std::span(block)));
    Wipe(std::as_writable_bytes(std::span(w)));
    return key;
}

} // namespace kuv::ace
