/*
 * Wraps a nettle SHA-256 context for tests: construct it, Update it with any number of byte spans,
 * then call Hex to get the 32-byte digest as 64 lowercase hex characters.
 */
#pragma once
// SHA-256 as lowercase hex, through nettle.

#include <nettle/sha2.h>

#include <cstdint>
#include <span>
#include <string>

namespace kuv::ace::testing {

class Sha256 {
public:
    Sha256() { sha256_init(&context_); }
    void Update(std::span<const uint8_t> bytes) { sha256_update(&context_, bytes.size(), bytes.data()); }
    std::string Hex() {
        uint8_t digest[SHA256_DIGEST_SIZE];
        sha256_digest(&context_, sizeof digest, digest);
        static const char digits[] = "0123456789abcdef";
        std::string text;
        for (uint8_t byte : digest) {
            // High nibble first, so byte 0x3a becomes "3a".
            text += digits[byte >> 4];
            text += digits[byte & 15];
        }
        return text;
    }

private:
    sha256_ctx context_;
};

} // namespace kuv::ace::testing
