#pragma once
// Encrypts entry data as the format's writers do, for tests of the reading side (the project
// itself never writes encrypted entries): the Blowfish variant in CBC mode with a zero IV on
// little-endian words, the stream padded with zeros to whole 8-byte blocks.

#include "ArchiveBuilder.h"

#include "ace/DecryptingSource.h"
#include "ace/PasswordKey.h"

#include <span>
#include <string_view>
#include <vector>

namespace kuv::ace::testing {

inline std::vector<uint8_t> EncryptEntry(std::span<const uint8_t> plain, std::string_view password) {
    const Blowfish cipher(EntryCipherTables(), DerivePasswordKey(password).words);
    std::vector<uint8_t> bytes(plain.begin(), plain.end());
    bytes.resize((bytes.size() + 7) / 8 * 8);
    uint32_t chainLeft = 0, chainRight = 0;
    for (size_t at = 0; at < bytes.size(); at += 8) {
        uint32_t words[2] = {};
        for (int i = 0; i < 8; ++i) words[i / 4] |= uint32_t{bytes[at + i]} << (8 * (i % 4));
        uint32_t left = words[0] ^ chainLeft, right = words[1] ^ chainRight;
        cipher.Encrypt(left, right);
        chainLeft = left;
        chainRight = right;
        for (int i = 0; i < 4; ++i) {
            bytes[at + i] = static_cast<uint8_t>(left >> (8 * i));
            bytes[at + 4 + i] = static_cast<uint8_t>(right >> (8 * i));
        }
    }
    return bytes;
}

// A stored entry encrypted with `password`: its packed data is padded, so it may be longer than
// the entry.
inline FileBlock EncryptedStoredFile(std::string name, std::string_view content, std::string_view password) {
    FileBlock file = StoredFile(std::move(name), content);
    file.packed = EncryptEntry(file.packed, password);
    file.flags |= 0x4000;
    return file;
}

} // namespace kuv::ace::testing
