#include "graphics/VectorKernels.h"

#if defined(__x86_64__) || defined(__i386__)

#include <algorithm>
#include <cstring>

#include <immintrin.h>

// These kernels run only once the processor has reported AVX2, so each function carries the target
// itself rather than the whole file being built for it: that way no inline function shared with
// other files can be emitted here with AVX2 instructions in it.
#define KUV_AVX2 __attribute__((target("avx2")))
// For the pieces of a step, which must sit inside their loop rather than be called.
#define KUV_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

namespace graphics {

namespace avx2 {

// ---------------------------------------------------------------------------------------------
// A step is 32 pixels: 32 channel bytes in one vector against 96 surface bytes in three.

constexpr int32_t Step = 32;

// Surface lane k (bytes 16k .. 16k + 15 of a step) covers pixels 16k / 3 .. (16k + 15) / 3, at most
// six; a 16-byte lane of channel bytes starting at pixel LaneFirst[k] holds all of them. The
// starts are multiples of 4, so one permute of 32-bit words brings each lane its pixels and one
// byte shuffle inside the lane repeats each pixel's byte for the surface bytes of that pixel.
constexpr int32_t LaneFirst[6] = {0, 4, 8, 16, 20, 24};

struct TSpread {
    // Per surface vector: the 32-bit words of the channel vector that its two lanes receive.
    alignas(32) int32_t Words[3][8];
    // Per surface vector: for every surface byte, the position of its pixel's byte in its lane.
    alignas(32) uint8_t Bytes[3][32];
    // The same for the low and the high eight bytes of each lane, into 16-bit lanes with a zero
    // high byte, in the order the byte unpacks give the surface bytes.
    alignas(32) uint8_t Low[3][32];
    alignas(32) uint8_t High[3][32];
};

constexpr uint8_t ZeroByte = 0x80; // a shuffle position that yields 0

constexpr TSpread MakeSpread() {
    TSpread spread{};
    for (int v = 0; v < 3; ++v) {
        for (int half = 0; half < 2; ++half) {
            const int lane = 2 * v + half, first = LaneFirst[lane];
            for (int w = 0; w < 4; ++w) spread.Words[v][4 * half + w] = std::min(first / 4 + w, 7);
            auto position = [&](int b) { return static_cast<uint8_t>((16 * lane + b) / 3 - first); };
            for (int b = 0; b < 16; ++b) spread.Bytes[v][16 * half + b] = position(b);
            for (int b = 0; b < 8; ++b) {
                const int at = 16 * half + 2 * b;
                spread.Low[v][at] = position(b);
                spread.High[v][at] = position(b + 8);
                spread.Low[v][at + 1] = spread.High[v][at + 1] = ZeroByte;
            }
        }
    }
    return spread;
}

constexpr TSpread SpreadControls = MakeSpread();

KUV_AVX2_INLINE __m256i Load(const void* bytes) { return _mm256_loadu_si256(static_cast<const __m256i*>(bytes)); }
KUV_AVX2_INLINE void Store(void* bytes, __m256i v) { _mm256_storeu_si256(static_cast<__m256i*>(bytes), v); }

// A step's channel bytes arranged for surface vector v: each lane holds the pixels it covers.
KUV_AVX2_INLINE __m256i Arrange(__m256i perPixel, int v) {
    return _mm256_permutevar8x32_epi32(perPixel, Load(SpreadControls.Words[v]));
}

// An arranged vector spread over the surface bytes by one of the SpreadControls tables for the same v.
KUV_AVX2_INLINE __m256i Spread(__m256i arranged, const uint8_t* control) {
    return _mm256_shuffle_epi8(arranged, Load(control));
}

// The last pixels of a run, fewer than a step, copied into step-sized buffers (zero beyond the run)
// so the step code runs on them unchanged; Finish copies the surface bytes back.
class TStagedTail {
public:
    TStagedTail(int32_t count, const uint8_t* source, const uint8_t* mask, uint8_t* dest)
        : FCount(static_cast<size_t>(count)), FDest(dest) {
        if (source) std::memcpy(FSource, source, FCount);
        if (mask) std::memcpy(FMask, mask, FCount);
        std::memcpy(FSurface, dest, 3 * FCount);
    }
    const uint8_t* Source() const { return FSource; }
    const uint8_t* Mask() const { return FMask; }
    uint8_t* Surface() { return FSurface; }
    void Finish() const { std::memcpy(FDest, FSurface, 3 * FCount); }

private:
    size_t FCount;
    uint8_t* FDest;
    alignas(32) uint8_t FSource[Step] = {};
    alignas(32) uint8_t FMask[Step] = {};
    alignas(32) uint8_t FSurface[3 * Step] = {};
};

// ---------------------------------------------------------------------------------------------
// Shading

// The shading rule on 32 surface bytes. Where `lighten` is set a byte rises by ((255 - D) * f) >> 7,
// elsewhere it becomes (D * f) >> 7. The factor f (at most 127) sits in the even bytes of
// evenFactor and the odd bytes of oddFactor, the other bytes 0, so each byte multiply-add gives
// every product whole in a 16-bit lane.
KUV_AVX2_INLINE __m256i Shade32(__m256i d, __m256i lighten, __m256i evenFactor, __m256i oddFactor) {
    const __m256i x = _mm256_xor_si256(d, lighten); // 255 - D where lightening
    const __m256i even = _mm256_srli_epi16(_mm256_maddubs_epi16(x, evenFactor), 7);
    const __m256i odd = _mm256_slli_epi16(_mm256_srli_epi16(_mm256_maddubs_epi16(x, oddFactor), 7), 8);
    return _mm256_add_epi8(_mm256_and_si256(d, lighten), _mm256_or_si256(even, odd));
}

KUV_AVX2_INLINE void ShadeStep(const uint8_t* source, uint8_t* dest) {
    const __m256i v = Load(source);
    const __m256i darken = _mm256_cmpeq_epi8(_mm256_min_epu8(v, _mm256_set1_epi8(126)), v);
    // From 127 up the factor is max(v - 128, 0), so 127 and 128 lift by nothing; bit 7 marks it.
    const __m256i lift = _mm256_or_si256(_mm256_subs_epu8(v, _mm256_set1_epi8(-128)), _mm256_set1_epi8(-128));
    const __m256i factor = _mm256_blendv_epi8(lift, v, darken);
    // Each step's loop over its three surface vectors is written out, so the constants of each
    // fold and no value of the step passes through the stack.
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        const __m256i f = Spread(Arrange(factor, k), SpreadControls.Bytes[k]);
        const __m256i lighten = _mm256_cmpgt_epi8(_mm256_setzero_si256(), f);
        const __m256i evenFactor = _mm256_and_si256(f, _mm256_set1_epi16(0x007F));
        const __m256i oddFactor = _mm256_and_si256(f, _mm256_set1_epi16(0x7F00));
        Store(dest + 32 * k, Shade32(Load(dest + 32 * k), lighten, evenFactor, oddFactor));
    }
}

KUV_AVX2 void ShadeSpan(int32_t Count, const uint8_t* Source, uint8_t* Dest) {
    int32_t i = 0;
    for (; i + Step <= Count; i += Step) ShadeStep(Source + i, Dest + 3 * i);
    if (i >= Count) return;
    TStagedTail tail(Count - i, Source + i, nullptr, Dest + 3 * i);
    ShadeStep(tail.Source(), tail.Surface());
    tail.Finish();
}

KUV_AVX2 void ShadeRun(uint8_t Value, int32_t Count, uint8_t* Dest) {
    const bool darken = Value < 127;
    const int16_t factor = static_cast<int16_t>(darken ? Value : std::max(Value - 128, 0));
    const __m256i lighten = _mm256_set1_epi8(darken ? 0 : -1);
    const __m256i evenFactor = _mm256_set1_epi16(factor);
    const __m256i oddFactor = _mm256_set1_epi16(static_cast<int16_t>(factor << 8));
    int32_t i = 0;
    for (; i + 32 <= Count; i += 32) Store(Dest + i, Shade32(Load(Dest + i), lighten, evenFactor, oddFactor));
    if (i >= Count) return;
    alignas(32) uint8_t rest[32] = {};
    const auto n = static_cast<size_t>(Count - i);
    std::memcpy(rest, Dest + i, n);
    Store(rest, Shade32(Load(rest), lighten, evenFactor, oddFactor));
    std::memcpy(Dest + i, rest, n);
}

// ---------------------------------------------------------------------------------------------
// Blending through a 16-bit weight

// D + floor((S - D) * t / 65536) on 16-bit lanes holding bytes, t unsigned. The signed high
// multiply reads a t of 32768 or more as t - 65536, which takes (S - D) off the exact high half;
// those lanes start from S instead of D to put it back.
KUV_AVX2_INLINE __m256i Lerp16Lanes(__m256i s, __m256i d, __m256i t) {
    const __m256i readNegative = _mm256_cmpgt_epi16(_mm256_setzero_si256(), t);
    const __m256i start = _mm256_blendv_epi8(d, s, readNegative);
    return _mm256_add_epi16(start, _mm256_mulhi_epi16(_mm256_sub_epi16(s, d), t));
}

// Lerp16 of surface vector v's 32 bytes toward the bytes of s with the weights A * Level, A from
// the arranged mask.
KUV_AVX2_INLINE __m256i Lerp16Bytes(__m256i s, __m256i d, __m256i arrangedMask, int v, __m256i level) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i lowWeight = _mm256_mullo_epi16(Spread(arrangedMask, SpreadControls.Low[v]), level);
    const __m256i highWeight = _mm256_mullo_epi16(Spread(arrangedMask, SpreadControls.High[v]), level);
    const __m256i low = Lerp16Lanes(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero), lowWeight);
    const __m256i high = Lerp16Lanes(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero), highWeight);
    return _mm256_packus_epi16(low, high);
}

// The surface bytes of vector v whose mask byte is 255.
KUV_AVX2_INLINE __m256i FullCoverage(__m256i arrangedMask, int v) {
    return _mm256_cmpeq_epi8(Spread(arrangedMask, SpreadControls.Bytes[v]), _mm256_set1_epi8(-1));
}

// How much of a step a mask covers: steps of one coverage are common in masks (outside a shape,
// inside it) and need no blending.
enum class TCoverage { None, Part, Whole };

struct TStepMask {
    __m256i Bytes;
    TCoverage Coverage;
    bool AnyFull; // some pixel has mask 255
};

KUV_AVX2_INLINE TStepMask ReadStepMask(const uint8_t* mask) {
    const __m256i bytes = Load(mask);
    const auto full = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(-1))));
    const TCoverage coverage = full == 0xFFFFFFFFu                ? TCoverage::Whole
                               : _mm256_testz_si256(bytes, bytes) ? TCoverage::None
                                                                  : TCoverage::Part;
    return {bytes, coverage, full != 0};
}

KUV_AVX2_INLINE void ColorStep(const uint8_t* mask, const __m256i* colour, __m256i level, uint8_t* dest) {
    const TStepMask m = ReadStepMask(mask);
    if (m.Coverage == TCoverage::None) return;
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        if (m.Coverage == TCoverage::Whole) {
            Store(dest + 32 * k, colour[k]);
            continue;
        }
        const __m256i arranged = Arrange(m.Bytes, k);
        __m256i blended = Lerp16Bytes(colour[k], Load(dest + 32 * k), arranged, k, level);
        if (m.AnyFull) blended = _mm256_blendv_epi8(blended, colour[k], FullCoverage(arranged, k));
        Store(dest + 32 * k, blended);
    }
}

KUV_AVX2 void ColorSpan(uint8_t Level, int32_t Count, const uint8_t* Color, const uint8_t* Mask, uint8_t* Dest) {
    uint8_t pattern[3 * Step];
    for (int i = 0; i < Step; ++i) std::memcpy(pattern + 3 * i, Color, 3);
    const __m256i colour[3] = {Load(pattern), Load(pattern + 32), Load(pattern + 64)};
    const __m256i level = _mm256_set1_epi16(Level);
    int32_t i = 0;
    for (; i + Step <= Count; i += Step) ColorStep(Mask + i, colour, level, Dest + 3 * i);
    if (i >= Count) return;
    TStagedTail tail(Count - i, nullptr, Mask + i, Dest + 3 * i);
    ColorStep(tail.Mask(), colour, level, tail.Surface());
    tail.Finish();
}

// ---------------------------------------------------------------------------------------------
// Palette pictures

// The palette colours of a step's pixels, put together in registers in surface byte order. Each
// pixel's 4-byte entry is loaded into every 32-bit word of a vector, and word blends collect the
// six pixels that each surface lane covers, four in one vector and two in another; one byte
// shuffle per vector then picks the colour bytes in order. That needs no store per pixel and no
// reading back, which a gather through memory does.
constexpr int LanePixel[6] = {0, 5, 10, 16, 21, 26}; // the first pixel of each surface lane

struct TColourPick {
    alignas(32) uint8_t First[3][32];  // from the words holding each lane's first four pixels
    alignas(32) uint8_t Second[3][32]; // from the words holding its last two
};

constexpr TColourPick MakeColourPick() {
    TColourPick pick{};
    for (int v = 0; v < 3; ++v) {
        for (int half = 0; half < 2; ++half) {
            const int lane = 2 * v + half;
            for (int b = 0; b < 16; ++b) {
                const int slot = (16 * lane + b) / 3 - LanePixel[lane], channel = (16 * lane + b) % 3;
                const int at = 16 * half + b;
                pick.First[v][at] = slot < 4 ? static_cast<uint8_t>(4 * slot + channel) : ZeroByte;
                pick.Second[v][at] = slot >= 4 ? static_cast<uint8_t>(4 * (slot - 4) + channel) : ZeroByte;
            }
        }
    }
    return pick;
}

constexpr TColourPick ColourPick = MakeColourPick();

// The palette entry of pixel i in all eight words.
KUV_AVX2_INLINE __m256i Entry(const uint8_t* palette, const uint8_t* source, int i) {
    int32_t entry;
    std::memcpy(&entry, palette + 4 * size_t{source[i]}, 4);
    return _mm256_set1_epi32(entry);
}

// The colours of surface vector V of a step.
template <int V>
KUV_AVX2_INLINE __m256i ColoursOf(const uint8_t* palette, const uint8_t* source) {
    constexpr int a = LanePixel[2 * V], b = LanePixel[2 * V + 1];
    __m256i first = _mm256_blend_epi32(Entry(palette, source, a), Entry(palette, source, a + 1), 0x02);
    first = _mm256_blend_epi32(first, Entry(palette, source, a + 2), 0x04);
    first = _mm256_blend_epi32(first, Entry(palette, source, a + 3), 0x08);
    first = _mm256_blend_epi32(first, Entry(palette, source, b), 0x10);
    first = _mm256_blend_epi32(first, Entry(palette, source, b + 1), 0x20);
    first = _mm256_blend_epi32(first, Entry(palette, source, b + 2), 0x40);
    first = _mm256_blend_epi32(first, Entry(palette, source, b + 3), 0x80);
    __m256i second = _mm256_blend_epi32(Entry(palette, source, a + 4), Entry(palette, source, a + 5), 0x02);
    second = _mm256_blend_epi32(second, Entry(palette, source, b + 4), 0x10);
    second = _mm256_blend_epi32(second, Entry(palette, source, b + 5), 0x20);
    return _mm256_or_si256(_mm256_shuffle_epi8(first, Load(ColourPick.First[V])),
                           _mm256_shuffle_epi8(second, Load(ColourPick.Second[V])));
}

struct TStepColours {
    __m256i Vectors[3];
};

KUV_AVX2_INLINE TStepColours GatherColours(const uint8_t* palette, const uint8_t* source) {
    return {{ColoursOf<0>(palette, source), ColoursOf<1>(palette, source), ColoursOf<2>(palette, source)}};
}

// Lerp8 with the bytes offset by 128 into signed range: one byte multiply-add per pair of surface
// and palette byte gives (256 - L) * D + L * P - 32768, which fits 16 signed bits for L from 1.
KUV_AVX2_INLINE void IndexedStep(const uint8_t* palette, const uint8_t* source, __m256i weights, uint8_t* dest) {
    const TStepColours colours = GatherColours(palette, source);
    const __m256i offset = _mm256_set1_epi8(-128);
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        const __m256i p = _mm256_xor_si256(colours.Vectors[k], offset);
        const __m256i d = _mm256_xor_si256(Load(dest + 32 * k), offset);
        const __m256i low = _mm256_srai_epi16(_mm256_maddubs_epi16(weights, _mm256_unpacklo_epi8(d, p)), 8);
        const __m256i high = _mm256_srai_epi16(_mm256_maddubs_epi16(weights, _mm256_unpackhi_epi8(d, p)), 8);
        Store(dest + 32 * k, _mm256_xor_si256(_mm256_packs_epi16(low, high), offset));
    }
}

KUV_AVX2 void IndexedSpan(uint8_t Level, int32_t Count, const uint8_t* Palette, const uint8_t* Source,
                          uint8_t* Dest) {
    if (Level == 0) return; // Lerp8 at level 0 keeps every byte
    // Byte pairs (surface, palette) meet the weights (256 - L, L).
    const __m256i weights = _mm256_set1_epi16(static_cast<int16_t>((Level << 8) | (256 - Level)));
    int32_t i = 0;
    for (; i + Step <= Count; i += Step) IndexedStep(Palette, Source + i, weights, Dest + 3 * i);
    if (i >= Count) return;
    TStagedTail tail(Count - i, Source + i, nullptr, Dest + 3 * i);
    IndexedStep(Palette, tail.Source(), weights, tail.Surface());
    tail.Finish();
}

// At full level a mask of 255 copies the colour; below it every pixel blends. A step that covers
// nothing needs no colours.
template <bool FullLevel>
KUV_AVX2_INLINE void IndexedMaskedStep(const uint8_t* palette, const uint8_t* source, const uint8_t* mask,
                                       __m256i level, uint8_t* dest) {
    const TStepMask m = ReadStepMask(mask);
    if (m.Coverage == TCoverage::None) return;
    const TStepColours colours = GatherColours(palette, source);
#pragma GCC unroll 3
    for (int k = 0; k < 3; ++k) {
        const __m256i p = colours.Vectors[k];
        if (FullLevel && m.Coverage == TCoverage::Whole) {
            Store(dest + 32 * k, p);
            continue;
        }
        const __m256i arranged = Arrange(m.Bytes, k);
        __m256i blended = Lerp16Bytes(p, Load(dest + 32 * k), arranged, k, level);
        if (FullLevel && m.AnyFull) blended = _mm256_blendv_epi8(blended, p, FullCoverage(arranged, k));
        Store(dest + 32 * k, blended);
    }
}

template <bool FullLevel>
KUV_AVX2 void IndexedMaskedRun(uint8_t Level, int32_t Count, const uint8_t* Palette, const uint8_t* Source,
                               const uint8_t* Mask, uint8_t* Dest) {
    const __m256i level = _mm256_set1_epi16(Level);
    int32_t i = 0;
    for (; i + Step <= Count; i += Step)
        IndexedMaskedStep<FullLevel>(Palette, Source + i, Mask + i, level, Dest + 3 * i);
    if (i >= Count) return;
    TStagedTail tail(Count - i, Source + i, Mask + i, Dest + 3 * i);
    IndexedMaskedStep<FullLevel>(Palette, tail.Source(), tail.Mask(), level, tail.Surface());
    tail.Finish();
}

KUV_AVX2 void IndexedMaskedSpan(uint8_t Level, int32_t Count, const uint8_t* Palette, const uint8_t* Source,
                                const uint8_t* Mask, uint8_t* Dest) {
    if (Level == 255)
        IndexedMaskedRun<true>(Level, Count, Palette, Source, Mask, Dest);
    else
        IndexedMaskedRun<false>(Level, Count, Palette, Source, Mask, Dest);
}

} // namespace avx2

const TKernelSet Avx2Kernels{"avx2", avx2::ShadeSpan, avx2::ShadeRun, avx2::ColorSpan, avx2::IndexedSpan,
                             avx2::IndexedMaskedSpan};

} // namespace graphics

#endif
