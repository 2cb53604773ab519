#pragma once

#include <cstddef>
#include <cstdint>

namespace toolkit {

// A view of 24-bit pixels (blue, green, red) owned elsewhere. Rows may run either way in memory:
// Top is the first byte of the top row and Pitch the signed distance to the next row down, so a
// bottom-up surface has a negative Pitch.
struct TPixelBuffer {
    uint8_t* Top = nullptr;
    ptrdiff_t Pitch = 0;
    int32_t Width = 0;
    int32_t Height = 0;

    bool IsEmpty() const { return Top == nullptr || Width <= 0 || Height <= 0; }
    uint8_t* Row(int32_t y) const { return Top + y * Pitch; }
    uint8_t* PixelAt(int32_t x, int32_t y) const { return Row(y) + 3 * static_cast<ptrdiff_t>(x); }

    // A bottom-up block whose rows are `stride` bytes apart, its first byte being the bottom row.
    static TPixelBuffer BottomUp(uint8_t* bits, int32_t width, int32_t height, int32_t stride) {
        if (bits == nullptr || width <= 0 || height <= 0) return {};
        return {bits + static_cast<ptrdiff_t>(height - 1) * stride, -static_cast<ptrdiff_t>(stride), width, height};
    }
};

} // namespace toolkit
