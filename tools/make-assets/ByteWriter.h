#pragma once
// Appends little-endian integers to a byte buffer, the byte order of every stored format here.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

class ByteWriter {
public:
    void U8(uint8_t value) { bytes_.push_back(value); }
    void U16(uint16_t value) {
        U8(static_cast<uint8_t>(value));
        U8(static_cast<uint8_t>(value >> 8));
    }
    void U32(uint32_t value) {
        U16(static_cast<uint16_t>(value));
        U16(static_cast<uint16_t>(value >> 16));
    }
    void I32(int32_t value) { U32(static_cast<uint32_t>(value)); }
    void Bytes(std::span<const uint8_t> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    void Zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    // A fixed-size text field, cut or padded with zero bytes.
    void Text(std::string_view text, size_t size) {
        for (size_t i = 0; i < size; ++i) U8(i < text.size() ? static_cast<uint8_t>(text[i]) : 0);
    }

    size_t Size() const { return bytes_.size(); }
    std::vector<uint8_t> Take() { return std::move(bytes_); }
    std::vector<std::byte> TakeBytes() {
        const auto* first = reinterpret_cast<const std::byte*>(bytes_.data());
        std::vector<std::byte> bytes(first, first + bytes_.size());
        bytes_.clear();
        return bytes;
    }

private:
    std::vector<uint8_t> bytes_;
};
