#include "ace/DecryptingSource.h"

#include "ace/PasswordKey.h"
#include "ace/Result.h"
#include "ace/Wipe.h"

#include <algorithm>

namespace kuv::ace {
namespace {

uint32_t LoadLittleEndian(const uint8_t* bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t{bytes[3]} << 24;
}

void StoreLittleEndian(uint32_t word, uint8_t* bytes) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(word >> (8 * i));
}

} // namespace

const BlowfishTables& EntryCipherTables() {
    static const BlowfishTables tables = [] {
        BlowfishTables changed = StandardBlowfishTables();
        changed.s[0][48] = 0x2DA9C55D;
        changed.s[0][51] = 0x9B87901E;
        changed.s[0][139] = 0x412C7279;
        return changed;
    }();
    return tables;
}

DecryptingSource::DecryptingSource(ByteSource& packed, std::string_view password)
    // The key is a temporary: it is wiped once the key schedule has consumed it.
    : packed_(packed), cipher_(EntryCipherTables(), DerivePasswordKey(password).words) {}

DecryptingSource::~DecryptingSource() {
    Wipe(std::as_writable_bytes(std::span(&chainLeft_, 1)));
    Wipe(std::as_writable_bytes(std::span(&chainRight_, 1)));
    Wipe(std::as_writable_bytes(std::span(plain_)));
}

size_t DecryptingSource::Read(std::span<uint8_t> buffer) {
    if (next_ == end_) Refill();
    const size_t count = std::min(buffer.size(), end_ - next_);
    std::copy_n(plain_.begin() + static_cast<ptrdiff_t>(next_), count, buffer.begin());
    next_ += count;
    return count;
}

// Reads what the source has at hand, topped up to a whole block, and decrypts it in place. It does
// not wait for a full buffer, so a split entry's next volume is opened no earlier than needed.
void DecryptingSource::Refill() {
    size_t filled = packed_.Read(plain_);
    while (filled % BlockBytes != 0) {
        const size_t more = packed_.Read(std::span(plain_).subspan(filled));
        if (more == 0) Fail(ErrorCode::DamagedData, "encrypted data ends inside a block");
        filled += more;
    }
    for (size_t at = 0; at < filled; at += BlockBytes) {
        const uint32_t cipherLeft = LoadLittleEndian(&plain_[at]);
        const uint32_t cipherRight = LoadLittleEndian(&plain_[at + 4]);
        uint32_t left = cipherLeft, right = cipherRight;
        cipher_.Decrypt(left, right);
        StoreLittleEndian(left ^ chainLeft_, &plain_[at]);
        StoreLittleEndian(right ^ chainRight_, &plain_[at + 4]);
        chainLeft_ = cipherLeft;
        chainRight_ = cipherRight;
    }
    next_ = 0;
    end_ = filled;
}

} // namespace kuv::ace
