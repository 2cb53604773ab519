#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace toolkit {

// A byte stream with a position, as binary properties are read from and written to.
class TStream {
public:
    virtual ~TStream() = default;
    // Reads up to `buffer.size()` bytes; returns how many were read.
    virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
    virtual void Write(std::span<const std::uint8_t> data) = 0;
    virtual std::int64_t Size() const = 0;
    virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t position) = 0;

    // Reads exactly `buffer.size()` bytes or raises "Stream read error".
    void ReadBuffer(std::span<std::uint8_t> buffer);
    void WriteBuffer(std::span<const std::uint8_t> data) { Write(data); }
    std::int32_t ReadInt32();
    void WriteInt32(std::int32_t value);
};

// A stream over an owned growing block of memory.
class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(std::vector<std::uint8_t> bytes) : FBytes(std::move(bytes)) {}

    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> data) override;
    std::int64_t Size() const override { return static_cast<std::int64_t>(FBytes.size()); }
    std::int64_t Position() const override { return FPosition; }
    void SetPosition(std::int64_t position) override;

    const std::vector<std::uint8_t>& Bytes() const { return FBytes; }

private:
    std::vector<std::uint8_t> FBytes;
    std::size_t FPosition = 0;
};

} // namespace toolkit
