/*
 * Carries the row blending kernels: plain per-pixel versions that apply Shade, Lerp8 and Lerp16
 * exactly, and the free kernels that forward each call to one kernel set. That set is picked on
 * the first call from the vector sets this build and processor offer, or the plain set when there
 * are none, and is kept for every later call.
 */
#include "graphics/Kernels.h"

#include <vector>

#include "graphics/VectorKernels.h"

namespace graphics {

// ---------------------------------------------------------------------------------------------
// Plain kernels: one pixel at a time, word for word the blending rules.

namespace reference {

// Each Source byte shades all three bytes of its pixel, so Dest moves 3 bytes per Source byte.
void ShadeSpan(int32_t Count, const uint8_t* Source, uint8_t* Dest) {
    for (int32_t i = 0; i < Count; ++i, Dest += 3) {
        const uint8_t v = Source[i];
        Dest[0] = Shade(Dest[0], v);
        Dest[1] = Shade(Dest[1], v);
        Dest[2] = Shade(Dest[2], v);
    }
}

// Walks bytes, not pixels: a Count of 6 covers two pixels.
void ShadeRun(uint8_t Value, int32_t Count, uint8_t* Dest) {
    for (int32_t i = 0; i < Count; ++i) Dest[i] = Shade(Dest[i], Value);
}

void ColorSpan(uint8_t Level, int32_t Count, const uint8_t* Color, const uint8_t* Mask, uint8_t* Dest) {
    for (int32_t i = 0; i < Count; ++i, Dest += 3) {
        const uint8_t a = Mask[i];
        // A mask of 255 copies the colour whatever Level is. Otherwise the weight is A*Level: for
        // Color 200, Dest 100, A 128, L 255, the sum is 6553600 + 100*128*255 = 9817600, and
        // 9817600 >> 16 = 149.
        for (int k = 0; k < 3; ++k) Dest[k] = a == 255 ? Color[k] : Lerp16(Color[k], Dest[k], a, Level);
    }
}

void IndexedSpan(uint8_t Level, int32_t Count, const uint8_t* Palette, const uint8_t* Source, uint8_t* Dest) {
    for (int32_t i = 0; i < Count; ++i, Dest += 3) {
        const uint8_t* p = Palette + 4 * Source[i];
        for (int k = 0; k < 3; ++k) Dest[k] = Lerp8(p[k], Dest[k], Level);
    }
}

void IndexedMaskedSpan(uint8_t Level, int32_t Count, const uint8_t* Palette, const uint8_t* Source,
                       const uint8_t* Mask, uint8_t* Dest) {
    for (int32_t i = 0; i < Count; ++i, Dest += 3) {
        const uint8_t* p = Palette + 4 * Source[i];
        const uint8_t a = Mask[i];
        // Both mask and level must be 255 to copy; below full level even a 255 mask blends.
        for (int k = 0; k < 3; ++k) Dest[k] = a == 255 && Level == 255 ? p[k] : Lerp16(p[k], Dest[k], a, Level);
    }
}

} // namespace reference

// ---------------------------------------------------------------------------------------------
// The free kernels run the fastest set the processor has, chosen once.

std::span<const TKernelSet> VectorKernelSets() {
    // Built once, as a function-local static; SSE2 goes in first and AVX2 after it, so the last
    // entry is the widest set.
    static const std::vector<TKernelSet> sets = [] {
        std::vector<TKernelSet> found;
#if defined(__SSE2__)
        found.push_back(Sse2Kernels);
#endif
#if defined(__x86_64__) || defined(__i386__)
        __builtin_cpu_init(); // in case the first call comes from a static constructor
        if (__builtin_cpu_supports("avx2")) found.push_back(Avx2Kernels);
#endif
        return found;
    }();
    return sets;
}

namespace {

const TKernelSet& Fastest() {
    static const TKernelSet plain{"plain", reference::ShadeSpan, reference::ShadeRun, reference::ColorSpan,
                                  reference::IndexedSpan, reference::IndexedMaskedSpan};
    // Chosen on the first call and cached.
    static const TKernelSet& fastest = VectorKernelSets().empty() ? plain : VectorKernelSets().back();
    return fastest;
}

} // namespace

// Each free kernel forwards unchanged to the cached set.
void ShadeSpan(int32_t Count, const uint8_t* Source, uint8_t* Dest) { Fastest().ShadeSpan(Count, Source, Dest); }
void ShadeRun(uint8_t Value, int32_t Count, uint8_t* Dest) { Fastest().ShadeRun(Value, Count, Dest); }
void ColorSpan(uint8_t Level, int32_t Count, const uint8_t* Color, const uint8_t* Mask, uint8_t* Dest) {
    Fastest().ColorSpan(Level, Count, Color, Mask, Dest);
}
void IndexedSpan(uint8_t Level, int32_t Count, const uint8_t* Palette, const uint8_t* Source, uint8_t* Dest) {
    Fastest().IndexedSpan(Level, Count, Palette, Source, Dest);
}
void IndexedMaskedSpan(uint8_t Level, int32_t Count, const uint8_t* Palette, const uint8_t* Source,
                       const uint8_t* Mask, uint8_t* Dest) {
    Fastest().IndexedMaskedSpan(Level, Count, Palette, Source, Mask, Dest);
}

} // namespace graphics
