#pragma once

#include <cstdint>
#include <span>

namespace graphics {

// Byte blends: D moved toward S by L/256, and by A*L/65536. The sums are never negative for these
// weights, so the shifts are floors.
constexpr uint8_t Lerp8(int32_t S, int32_t D, int32_t L) {
    return static_cast<uint8_t>(static_cast<uint32_t>(D * 256 + (S - D) * L) >> 8);
}
constexpr uint8_t Lerp16(int32_t S, int32_t D, int32_t A, int32_t L) {
    return static_cast<uint8_t>(static_cast<uint32_t>(D * 65536 + (S - D) * A * L) >> 16);
}

// The shading rule: below 127 darkens in proportion, 127 and 128 keep, above 128 lightens.
constexpr uint8_t Shade(uint8_t D, uint8_t v) {
    if (v < 127) return static_cast<uint8_t>((D * v) >> 7);
    if (v == 127) return D;
    return static_cast<uint8_t>(D + (((255 - D) * (v - 128)) >> 7));
}

// Row kernels over one run of Count >= 1 pixels (3 bytes blue, green, red each).
void ShadeSpan(int32_t Count, const uint8_t* Source, uint8_t* Dest);
// One value against Count consecutive bytes (not pixels).
void ShadeRun(uint8_t Value, int32_t Count, uint8_t* Dest);
// Color is three bytes blue, green, red; Mask gives each pixel's coverage.
void ColorSpan(uint8_t Level, int32_t Count, const uint8_t* Color, const uint8_t* Mask, uint8_t* Dest);
// Palette entries are 4 bytes: blue, green, red, reserved.
void IndexedSpan(uint8_t Level, int32_t Count, const uint8_t* Palette, const uint8_t* Source, uint8_t* Dest);
void IndexedMaskedSpan(uint8_t Level, int32_t Count, const uint8_t* Palette, const uint8_t* Source,
                       const uint8_t* Mask, uint8_t* Dest);

// The same kernels written plainly, one pixel at a time: the definition the fast ones are held to.
namespace reference {
void ShadeSpan(int32_t Count, const uint8_t* Source, uint8_t* Dest);
void ShadeRun(uint8_t Value, int32_t Count, uint8_t* Dest);
void ColorSpan(uint8_t Level, int32_t Count, const uint8_t* Color, const uint8_t* Mask, uint8_t* Dest);
void IndexedSpan(uint8_t Level, int32_t Count, const uint8_t* Palette, const uint8_t* Source, uint8_t* Dest);
void IndexedMaskedSpan(uint8_t Level, int32_t Count, const uint8_t* Palette, const uint8_t* Source,
                       const uint8_t* Mask, uint8_t* Dest);
} // namespace reference

// One implementation of the row kernels, for one instruction set.
struct TKernelSet {
    const char* Name;
    void (*ShadeSpan)(int32_t Count, const uint8_t* Source, uint8_t* Dest);
    void (*ShadeRun)(uint8_t Value, int32_t Count, uint8_t* Dest);
    void (*ColorSpan)(uint8_t Level, int32_t Count, const uint8_t* Color, const uint8_t* Mask, uint8_t* Dest);
    void (*IndexedSpan)(uint8_t Level, int32_t Count, const uint8_t* Palette, const uint8_t* Source, uint8_t* Dest);
    void (*IndexedMaskedSpan)(uint8_t Level, int32_t Count, const uint8_t* Palette, const uint8_t* Source,
                              const uint8_t* Mask, uint8_t* Dest);
};

// The vector implementations this processor runs, plainest first; the free kernels above use the
// last one, or the plain kernels when there is none.
std::span<const TKernelSet> VectorKernelSets();

} // namespace graphics
