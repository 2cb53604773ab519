/*
 * Builds the keyed Blowfish state and runs its 16-round network both ways. The constructor's key
 * schedule calls Encrypt on tables it is still filling, so each new entry depends on every entry
 * replaced before it.
 */
#include "ace/Blowfish.h"

#include "ace/Wipe.h"

namespace kuv::ace {

Blowfish::Blowfish(const BlowfishTables& initial, std::span<const uint32_t> keyWords) : state_(initial) {
    for (size_t i = 0; i < state_.p.size(); ++i) state_.p[i] ^= keyWords[i % keyWords.size()];
    // Every table entry in turn is replaced by the encryption of the previous block, starting from zero.
    uint32_t left = 0, right = 0;
    const auto refill = [&](std::span<uint32_t> table) {
        for (size_t i = 0; i < table.size(); i += 2) {
            Encrypt(left, right);
            table[i] = left;
            table[i + 1] = right;
        }
    };
    refill(state_.p);
    for (auto& box : state_.s) refill(box);
}

Blowfish::~Blowfish() {
    // Zeroes every key-derived table entry before the memory is released.
    Wipe(std::as_writable_bytes(std::span(&state_, 1)));
}

void Blowfish::Encrypt(uint32_t& left, uint32_t& right) const {
    uint32_t l = left, r = right;
    for (size_t i = 0; i < 16; i += 2) {
        l ^= state_.p[i];
        r ^= Round(l);
        r ^= state_.p[i + 1];
        l ^= Round(r);
    }
    // The outputs are swapped back, and P[16] and P[17] are XORed in as the last key words.
    left = r ^ state_.p[17];
    right = l ^ state_.p[16];
}

void Blowfish::Decrypt(uint32_t& left, uint32_t& right) const {
    uint32_t l = left, r = right;
    // Decrypt uses the P-array in reverse: pairs 17/16 down to 3/2 in the rounds, then 0 and 1 on
    // output.
    for (size_t i = 17; i > 1; i -= 2) {
        l ^= state_.p[i];
        r ^= Round(l);
        r ^= state_.p[i - 1];
        l ^= Round(r);
    }
    left = r ^ state_.p[0];
    right = l ^ state_.p[1];
}

} // namespace kuv::ace
