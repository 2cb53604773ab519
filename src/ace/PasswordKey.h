#pragma once
// The cipher key of an encrypted entry, derived from the password: one compression of a SHA-1-like
// hash over a single 64-byte block. It differs from SHA-1 in two ways: the block's words are read
// little-endian, and the message expansion does not rotate.

#include <array>
#include <cstdint>
#include <string_view>

namespace kuv::ace {

inline constexpr size_t MaxPasswordBytes = 50; // longer passwords are cut

// Wipes its words when it goes out of scope.
struct PasswordKey {
    std::array<uint32_t, 5> words{};
    ~PasswordKey();
};

PasswordKey DerivePasswordKey(std::string_view password);

} // namespace kuv::ace
