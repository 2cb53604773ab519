/*
 * Resizing frees and recreates storage through the subclass hooks, keeping the active state;
 * PixelAddress maps top-down coordinates onto bottom-first rows.
 */
#include "graphics/ProChannel.h"

#include <cstddef>

namespace graphics {

TProChannel::TProChannel(uint8_t BytesPerPixel) : FBytesPerPixel(BytesPerPixel) {}

void TProChannel::SetSize(TPoint Size) {
    if (Size.X == FWidth && Size.Y == FHeight) return;
    const bool wasActive = FActive;
    SetActive(false);
    FWidth = Size.X;
    FHeight = Size.Y;
    SetActive(wasActive);
}

void TProChannel::SetActive(bool Value) {
    if (Value == FActive) return;
    if (Value)
        AllocData();
    else
        FreeData();
    FActive = Value;
}

uint8_t* TProChannel::PixelAddress(int32_t X, int32_t Y) const {
    // With Height 10, Y 10 is memory row 0 (the bottom row) and Y 1 is row 9.
    return FBits + static_cast<ptrdiff_t>(FHeight - Y) * Stride() + static_cast<ptrdiff_t>(X) * FBytesPerPixel;
}

} // namespace graphics
