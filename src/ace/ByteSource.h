#pragma once
// Where a decoder takes an entry's packed bytes from. The archive reader implements it over the
// entry's parts, opening the next volume when a part ends; tests implement it over memory.

#include <cstddef>
#include <cstdint>
#include <span>

namespace kuv::ace {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Fills the front of `buffer` with the next packed bytes and returns how many; 0 only at the
    // end of the entry's packed stream. Errors (read error, missing volume, cancel) throw Failure.
    virtual size_t Read(std::span<uint8_t> buffer) = 0;
};

// A ByteSource over bytes in memory.
class MemoryByteSource : public ByteSource {
public:
    explicit MemoryByteSource(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    size_t Read(std::span<uint8_t> buffer) override;

private:
    std::span<const uint8_t> bytes_;
};

} // namespace kuv::ace
