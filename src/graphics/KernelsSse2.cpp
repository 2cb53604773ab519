#include "graphics/VectorKernels.h"

#if defined(__SSE2__)

#include <cstring>

#include <emmintrin.h>

namespace graphics {

// ---------------------------------------------------------------------------------------------
// SSE2 kernels: 16 pixels (48 bytes) per step in 16-bit lanes, the rest by the plain kernels.
// Every byte gets exactly the value of the plain rule; the tests hold them to it.

namespace sse2 {

namespace {

constexpr int32_t Block = 16;

// Eight 16-bit per-pixel values to the 24 lanes of their pixels' bytes (three vectors).
inline void Expand8(__m128i v, __m128i* out) {
    const __m128i a = _mm_shufflelo_epi16(v, _MM_SHUFFLE(1, 0, 0, 0)); // v0 v0 v0 v1
    const __m128i b = _mm_shufflelo_epi16(v, _MM_SHUFFLE(2, 2, 1, 1)); // v1 v1 v2 v2
    out[0] = _mm_unpacklo_epi64(a, b);
    const __m128i c = _mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 2)); // v2 v3 v3 v3
    const __m128i d = _mm_shufflehi_epi16(v, _MM_SHUFFLE(1, 0, 0, 0)); // v4 v4 v4 v5
    out[1] = _mm_unpacklo_epi64(c, _mm_unpackhi_epi64(d, d));
    const __m128i e = _mm_shufflehi_epi16(v, _MM_SHUFFLE(2, 2, 1, 1)); // v5 v5 v6 v6
    const __m128i f = _mm_shufflehi_epi16(v, _MM_SHUFFLE(3, 3, 3, 2)); // v6 v7 v7 v7
    out[2] = _mm_unpackhi_epi64(e, f);
}

// Sixteen per-pixel bytes to the 48 lanes of their pixels' bytes (six vectors).
inline void ExpandPerPixel(const uint8_t* values, __m128i* out) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values));
    Expand8(_mm_unpacklo_epi8(v, zero), out);
    Expand8(_mm_unpackhi_epi8(v, zero), out + 3);
}

// 48 bytes to six vectors of 16-bit lanes, and back.
inline void Load48(const uint8_t* bytes, __m128i* out) {
    const __m128i zero = _mm_setzero_si128();
    for (int k = 0; k < 3; ++k) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
        out[2 * k] = _mm_unpacklo_epi8(b, zero);
        out[2 * k + 1] = _mm_unpackhi_epi8(b, zero);
    }
}

inline void Store48(uint8_t* bytes, const __m128i* lanes) {
    for (int k = 0; k < 3; ++k)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + 16 * k), _mm_packus_epi16(lanes[2 * k], lanes[2 * k + 1]));
}

inline __m128i Select(__m128i mask, __m128i yes, __m128i no) {
    return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
}

// The shading rule on 16-bit lanes. Above 127 the lightening term uses max(v - 128, 0), which is
// 0 for 127 and 128, so only "below 127" needs its own branch.
inline __m128i Shade16(__m128i d, __m128i v) {
    const __m128i dark = _mm_srli_epi16(_mm_mullo_epi16(d, v), 7);
    const __m128i lift = _mm_subs_epu16(v, _mm_set1_epi16(128));
    const __m128i light =
        _mm_add_epi16(d, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), d), lift), 7));
    return Select(_mm_cmplt_epi16(v, _mm_set1_epi16(127)), dark, light);
}

// Lerp16 with weight t = A * L (at most 65025): D + floor((S - D) * t / 65536), taking the rising
// and the falling difference apart so every product stays unsigned 16 by 16 bits.
inline __m128i Lerp16x8(__m128i s, __m128i d, __m128i t) {
    const __m128i up = _mm_mulhi_epu16(_mm_subs_epu16(s, d), t);
    const __m128i fall = _mm_subs_epu16(d, s);
    const __m128i fallHigh = _mm_mulhi_epu16(fall, t);
    const __m128i fallLow = _mm_mullo_epi16(fall, t);
    // Round the fall up when its low half is not zero (the floor of a negative step).
    const __m128i down = _mm_add_epi16(fallHigh, _mm_add_epi16(_mm_set1_epi16(1),
                                                               _mm_cmpeq_epi16(fallLow, _mm_setzero_si128())));
    return _mm_sub_epi16(_mm_add_epi16(d, up), down);
}

// Lerp8: (D * (256 - L) + S * L) >> 8, which never exceeds 65280.
inline __m128i Lerp8x8(__m128i s, __m128i d, __m128i level, __m128i inverse) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d, inverse), _mm_mullo_epi16(s, level)), 8);
}

// The palette colours of sixteen channel bytes, gathered into bytes by 4-byte stores. The block
// is read back one step later (two buffers in turn), when the stores have reached the cache:
// reading 16 bytes over fresh 4-byte stores would stall the load.
class TPaletteGather {
public:
    explicit TPaletteGather(const uint8_t* palette) : FPalette(palette) {}
    void Gather(int32_t block, const uint8_t* source) {
        uint8_t* bytes = FBuffers[block & 1];
        for (int i = 0; i < Block; ++i) std::memcpy(bytes + 3 * i, FPalette + 4 * source[i], 4);
    }
    void Load(int32_t block, __m128i* out) const { Load48(FBuffers[block & 1], out); }

private:
    const uint8_t* FPalette;
    alignas(16) uint8_t FBuffers[2][3 * Block + 16];
};

} // namespace

void ShadeSpan(int32_t Count, const uint8_t* Source, uint8_t* Dest) {
    int32_t i = 0;
    for (; i + Block <= Count; i += Block, Source += Block, Dest += 3 * Block) {
        __m128i v[6], d[6];
        ExpandPerPixel(Source, v);
        Load48(Dest, d);
        for (int k = 0; k < 6; ++k) d[k] = Shade16(d[k], v[k]);
        Store48(Dest, d);
    }
    if (i < Count) reference::ShadeSpan(Count - i, Source, Dest);
}

void ShadeRun(uint8_t Value, int32_t Count, uint8_t* Dest) {
    // One value for the whole run, so the branch of the rule is chosen once.
    const __m128i zero = _mm_setzero_si128();
    const bool darken = Value < 127;
    const __m128i factor = _mm_set1_epi16(darken ? Value : Value - 128);
    const __m128i white = _mm_set1_epi16(255);
    auto shade = [&](__m128i d) {
        if (darken) return _mm_srli_epi16(_mm_mullo_epi16(d, factor), 7);
        return _mm_add_epi16(d, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(white, d), factor), 7));
    };
    int32_t i = 0;
    if (Value != 127) {
        for (; i + 16 <= Count; i += 16, Dest += 16) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Dest));
            const __m128i lo = shade(_mm_unpacklo_epi8(b, zero));
            const __m128i hi = shade(_mm_unpackhi_epi8(b, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(Dest), _mm_packus_epi16(lo, hi));
        }
    }
    if (i < Count) reference::ShadeRun(Value, Count - i, Dest);
}

void ColorSpan(uint8_t Level, int32_t Count, const uint8_t* Color, const uint8_t* Mask, uint8_t* Dest) {
    uint8_t pattern[3 * Block];
    for (int i = 0; i < Block; ++i) std::memcpy(pattern + 3 * i, Color, 3);
    __m128i colour[6];
    Load48(pattern, colour);
    const __m128i level = _mm_set1_epi16(Level);
    const __m128i full = _mm_set1_epi16(255);
    int32_t i = 0;
    for (; i + Block <= Count; i += Block, Mask += Block, Dest += 3 * Block) {
        __m128i a[6], d[6];
        ExpandPerPixel(Mask, a);
        Load48(Dest, d);
        for (int k = 0; k < 6; ++k)
            d[k] = Select(_mm_cmpeq_epi16(a[k], full), colour[k], Lerp16x8(colour[k], d[k], _mm_mullo_epi16(a[k], level)));
        Store48(Dest, d);
    }
    if (i < Count) reference::ColorSpan(Level, Count - i, Color, Mask, Dest);
}

void IndexedSpan(uint8_t Level, int32_t Count, const uint8_t* Palette, const uint8_t* Source, uint8_t* Dest) {
    const __m128i level = _mm_set1_epi16(Level);
    const __m128i inverse = _mm_set1_epi16(static_cast<int16_t>(256 - Level));
    const int32_t blocks = Count / Block;
    TPaletteGather gather(Palette);
    if (blocks > 0) gather.Gather(0, Source);
    for (int32_t b = 0; b < blocks; ++b, Source += Block, Dest += 3 * Block) {
        if (b + 1 < blocks) gather.Gather(b + 1, Source + Block);
        __m128i p[6], d[6];
        gather.Load(b, p);
        Load48(Dest, d);
        for (int k = 0; k < 6; ++k) d[k] = Lerp8x8(p[k], d[k], level, inverse);
        Store48(Dest, d);
    }
    if (blocks * Block < Count) reference::IndexedSpan(Level, Count - blocks * Block, Palette, Source, Dest);
}

void IndexedMaskedSpan(uint8_t Level, int32_t Count, const uint8_t* Palette, const uint8_t* Source,
                       const uint8_t* Mask, uint8_t* Dest) {
    const __m128i level = _mm_set1_epi16(Level);
    // Only at full level does a full mask copy the colour.
    const __m128i full = _mm_set1_epi16(Level == 255 ? 255 : -1);
    const int32_t blocks = Count / Block;
    TPaletteGather gather(Palette);
    if (blocks > 0) gather.Gather(0, Source);
    for (int32_t b = 0; b < blocks; ++b, Source += Block, Mask += Block, Dest += 3 * Block) {
        if (b + 1 < blocks) gather.Gather(b + 1, Source + Block);
        __m128i p[6], a[6], d[6];
        gather.Load(b, p);
        ExpandPerPixel(Mask, a);
        Load48(Dest, d);
        for (int k = 0; k < 6; ++k)
            d[k] = Select(_mm_cmpeq_epi16(a[k], full), p[k], Lerp16x8(p[k], d[k], _mm_mullo_epi16(a[k], level)));
        Store48(Dest, d);
    }
    if (blocks * Block < Count)
        reference::IndexedMaskedSpan(Level, Count - blocks * Block, Palette, Source, Mask, Dest);
}

} // namespace sse2

const TKernelSet Sse2Kernels{"sse2", sse2::ShadeSpan, sse2::ShadeRun, sse2::ColorSpan, sse2::IndexedSpan,
                             sse2::IndexedMaskedSpan};

} // namespace graphics

#endif
