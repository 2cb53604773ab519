#pragma once

#include <cstdint>

#include "toolkit/canvas/Geometry.h"

namespace graphics {

using toolkit::TPoint;
using toolkit::TRect;

// The smallest multiple of 4 not below N.
constexpr int32_t DWordAlign(int32_t N) { return (N + 3) & ~3; }

// Size and pixel storage shared by 8-bit channels and 24-bit surfaces: Height rows of Stride bytes,
// bottom row first, zero-filled when created. Width and Height are kept while inactive.
class TProChannel {
public:
    explicit TProChannel(uint8_t BytesPerPixel);
    virtual ~TProChannel() = default;
    TProChannel(const TProChannel&) = delete;
    TProChannel& operator=(const TProChannel&) = delete;

    bool Active() const { return FActive; }
    int32_t Width() const { return FWidth; }
    int32_t Height() const { return FHeight; }
    uint8_t BytesPerPixel() const { return FBytesPerPixel; }
    // First byte of the storage; valid only while Active.
    uint8_t* Bits() const { return FBits; }

    TRect GetBounds() const { return {0, 0, FWidth, FHeight}; }
    void SetSize(TPoint Size);
    void SetActive(bool Value);
    // Computed wide and narrowed, so an absurd size set by code cannot overflow; storage is only
    // ever created for sizes whose figures fit.
    int32_t Stride() const { return static_cast<int32_t>((int64_t{FBytesPerPixel} * FWidth + 3) & ~int64_t{3}); }
    int32_t DataSize() const { return static_cast<int32_t>(int64_t{Stride()} * FHeight); }

    // Column X of the row Y - 1 counted from the top (rows are stored bottom row first, so the
    // exclusive bottom edge of a rectangle reaches its lowest row). No bounds are checked.
    uint8_t* PixelAddress(int32_t X, int32_t Y) const;

protected:
    // Create the storage for the current size (setting FBits), or release it.
    virtual void AllocData() = 0;
    virtual void FreeData() = 0;

    uint8_t* FBits = nullptr;

private:
    bool FActive = false;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    uint8_t FBytesPerPixel;
};

} // namespace graphics
