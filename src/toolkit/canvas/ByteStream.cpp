/*
 * Bounds-checked little-endian reads over borrowed bytes, and appends to an owned vector; every
 * read passes through ReadSpan.
 */
#include "toolkit/canvas/ByteStream.h"

#include <cstring>

namespace toolkit {

std::span<const uint8_t> TByteReader::ReadSpan(size_t count) {
    // Compared against Remaining, so a huge count cannot wrap around; a failed read leaves the
    // position unchanged.
    if (count > Remaining()) throw EReadError("Stream read error");
    std::span<const uint8_t> part = FBytes.subspan(FPosition, count);
    FPosition += count;
    return part;
}

void TByteReader::Read(void* dest, size_t count) {
    std::span<const uint8_t> part = ReadSpan(count);
    // Skipped for zero, so memcpy never gets a null pointer.
    if (count > 0) std::memcpy(dest, part.data(), count);
}

uint8_t TByteReader::ReadU8() { return ReadSpan(1)[0]; }

uint16_t TByteReader::ReadU16() {
    std::span<const uint8_t> b = ReadSpan(2);
    // Bytes 0x34 then 0x12 give 0x1234.
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t TByteReader::ReadU32() {
    std::span<const uint8_t> b = ReadSpan(4);
    return uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
}

void TByteWriter::Write(const void* source, size_t count) {
    const auto* bytes = static_cast<const uint8_t*>(source);
    FBytes.insert(FBytes.end(), bytes, bytes + count);
}

void TByteWriter::WriteU16(uint16_t value) {
    WriteU8(static_cast<uint8_t>(value));
    WriteU8(static_cast<uint8_t>(value >> 8));
}

void TByteWriter::WriteU32(uint32_t value) {
    WriteU16(static_cast<uint16_t>(value));
    WriteU16(static_cast<uint16_t>(value >> 16));
}

} // namespace toolkit
