#pragma once
// The packed bytes of an encrypted entry, decrypted: a ByteSource over another that decrypts
// the format's Blowfish variant in CBC mode. The IV is zero for every entry, and each 8-byte
// block is two little-endian words (left, right), the chaining working on those words.
// Decoders read it as they read a plain entry; the padding at the end of the stream is simply
// never asked for.

#include "ace/Blowfish.h"
#include "ace/ByteSource.h"

#include <array>
#include <string_view>

namespace kuv::ace {

// The standard tables with the format's three changed entries of the first S-box.
const BlowfishTables& EntryCipherTables();

class DecryptingSource : public ByteSource {
public:
    // `packed` is borrowed. The password is used for the key only and is not kept.
    DecryptingSource(ByteSource& packed, std::string_view password);
    ~DecryptingSource() override;

    // Throws Failure(DamagedData) when the packed stream is not a whole number of blocks.
    size_t Read(std::span<uint8_t> buffer) override;

private:
    void Refill();

    static constexpr size_t BlockBytes = 8;
    ByteSource& packed_;
    Blowfish cipher_;
    uint32_t chainLeft_ = 0;
    uint32_t chainRight_ = 0;
    std::array<uint8_t, 4096> plain_{};
    size_t next_ = 0;
    size_t end_ = 0;
};

} // namespace kuv::ace
