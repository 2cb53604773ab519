#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace toolkit {

// Raised by TByteReader when a read would pass the end of its bytes.
class EReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads little-endian values from bytes owned elsewhere (a stored property's block). No read passes
// the end: a short read raises EReadError and consumes nothing.
class TByteReader {
public:
    explicit TByteReader(std::span<const uint8_t> bytes) : FBytes(bytes) {}

    size_t Position() const { return FPosition; }
    size_t Size() const { return FBytes.size(); }
    size_t Remaining() const { return FBytes.size() - FPosition; }

    void Read(void* dest, size_t count);
    std::span<const uint8_t> ReadSpan(size_t count);
    void Skip(size_t count) { ReadSpan(count); }
    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    int32_t ReadI32() { return static_cast<int32_t>(ReadU32()); }

private:
    std::span<const uint8_t> FBytes;
    size_t FPosition = 0;
};

// Appends little-endian values to a growing block of bytes.
class TByteWriter {
public:
    const std::vector<uint8_t>& Bytes() const { return FBytes; }
    std::vector<uint8_t> TakeBytes() { return std::move(FBytes); }

    void Write(const void* source, size_t count);
    void WriteU8(uint8_t value) { FBytes.push_back(value); }
    void WriteU16(uint16_t value);
    void WriteU32(uint32_t value);
    void WriteI32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }
    void WriteZeros(size_t count) { FBytes.insert(FBytes.end(), count, 0); }

private:
    std::vector<uint8_t> FBytes;
};

} // namespace toolkit
