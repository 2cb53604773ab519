#pragma once

#include <cstdint>
#include <memory>

#include "toolkit/canvas/PixelBuffer.h"

namespace toolkit {

// An owned block of 24-bit pixels, rows bottom row first, each row padded to a multiple of 4 bytes,
// zero-filled when created.
class TDibSection {
public:
    // Refuses (returns null) a width or height below 1 or a block above MaxBytes.
    static std::unique_ptr<TDibSection> Create(int32_t width, int32_t height);

    static constexpr int64_t MaxBytes = int64_t{256} << 20;

    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    int32_t Stride() const { return FStride; }
    uint8_t* Bits() const { return FBits.get(); }
    int32_t DataSize() const { return FStride * FHeight; }
    TPixelBuffer Pixels() const { return TPixelBuffer::BottomUp(FBits.get(), FWidth, FHeight, FStride); }

private:
    TDibSection(int32_t width, int32_t height, int32_t stride);

    int32_t FWidth;
    int32_t FHeight;
    int32_t FStride;
    std::unique_ptr<uint8_t[]> FBits;
};

} // namespace toolkit
