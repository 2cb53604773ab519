/*
 * Gives every stream exact-length reads and little-endian 32-bit integers on top of Read and
 * Write. It also implements a memory stream whose position may lie past its end: reads there
 * return nothing, and writes there resize the block, filling the gap with zeros.
 */
#include "toolkit/classes/Stream.h"

#include <algorithm>
#include <cstring>

#include "toolkit/classes/Exception.h"

namespace toolkit {

void TStream::ReadBuffer(std::span<std::uint8_t> buffer) {
    if (Read(buffer) != buffer.size()) throw Exception("Stream read error");
}

std::int32_t TStream::ReadInt32() {
    std::uint8_t b[4];
    ReadBuffer(b);
    // Least significant byte first: the bytes 01 00 00 00 give 1.
    return static_cast<std::int32_t>(std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                                     std::uint32_t{b[3]} << 24);
}

void TStream::WriteInt32(std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    const std::uint8_t b[4] = {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
    Write(b);
}

std::size_t TMemoryStream::Read(std::span<std::uint8_t> buffer) {
    // A position past the end leaves zero bytes available, which keeps the subtraction from
    // wrapping around.
    const std::size_t available = FPosition < FBytes.size() ? FBytes.size() - FPosition : 0;
    const std::size_t count = std::min(available, buffer.size());
    if (count > 0) std::memcpy(buffer.data(), FBytes.data() + FPosition, count);
    FPosition += count;
    return count;
}

void TMemoryStream::Write(std::span<const std::uint8_t> data) {
    if (FPosition + data.size() > FBytes.size()) FBytes.resize(FPosition + data.size());
    if (!data.empty()) std::memcpy(FBytes.data() + FPosition, data.data(), data.size());
    FPosition += data.size();
}

void TMemoryStream::SetPosition(std::int64_t position) {
    if (position < 0) throw Exception("Stream position out of range");
    FPosition = static_cast<std::size_t>(position);
}

} // namespace toolkit
