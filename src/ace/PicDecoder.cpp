/*
 * Decodes PIC pictures row by row. The constructor reads the width and plane count as Rice codes
 * and rejects invalid geometry. Each DecodeRow call then lets PicCoder drive the row, reading a
 * 2-bit variant for every plane after the first and a Rice-coded signed error for every byte.
 */
#include "ace/PicDecoder.h"

#include "ace/GolombRice.h"
#include "ace/Result.h"

namespace kuv::ace {

namespace {
constexpr unsigned WidthRiceBits = 12;
constexpr unsigned PlanesRiceBits = 2;
// Errors of a sound encoder stay within -128..127; far larger ones can only be damage, and the cap
// keeps the context sums small.
constexpr uint32_t LargestError = 1u << 16;

PicCoder ReadGeometry(BitReader& bits) {
    const uint32_t width = ReadRice(bits, WidthRiceBits, PicCoder::MaxRowBytes);
    const uint32_t planes = ReadRice(bits, PlanesRiceBits, PicCoder::MaxRowBytes);
    if (!PicCoder::IsValidGeometry(width, planes)) Fail(ErrorCode::DamagedData, "invalid PIC geometry");
    return PicCoder(width, planes);
}
} // namespace

PicDecoder::PicDecoder(BitReader& bits)
    : bits_(bits), coder_(ReadGeometry(bits)), row_(size_t{coder_.Width()} + coder_.Planes()) {}

std::span<const uint8_t> PicDecoder::DecodeRow() {
    coder_.CodeRow(
        row_,
        [this](uint32_t) {
            const unsigned variant = bits_.Read(2);
            if (variant >= PicCoder::Variants) Fail(ErrorCode::DamagedData, "invalid PIC plane variant");
            return variant;
        },
        [this](unsigned riceBits, uint8_t, uint32_t, unsigned) {
            return SignedOfRice(ReadRice(bits_, riceBits, LargestError));
        });
    // Only the first Width() bytes are picture data; the trailing Planes() bytes are the padding
    // that CodeRow zeroes.
    return std::span<const uint8_t>(row_).first(coder_.Width());
}

} // namespace kuv::ace
