/*
 * Holds a bitmap's pixels in a DIB section and converts them to and from the BMP format. FDib is
 * replaced only in SetSize and LoadFromBytes; each points FCanvas at the new pixels and then calls
 * Changed. Reading accepts uncompressed 8-bit palette or 24-bit files; writing always produces a
 * 24-bit file with a 40-byte info header and no palette.
 */
#include "toolkit/canvas/Bitmap.h"

#include <cstring>

namespace toolkit {

namespace {

constexpr size_t FileHeaderBytes = 14;
constexpr uint32_t InfoHeaderBytes = 40;

} // namespace

std::unique_ptr<TGraphic> TBitmap::Clone() const {
    auto copy = std::make_unique<TBitmap>();
    // An empty source gives an empty copy; otherwise the pixel memory is copied in one block into
    // a copy of equal size.
    if (FDib) {
        copy->SetSize(Width(), Height());
        std::memcpy(copy->FDib->Bits(), FDib->Bits(), static_cast<size_t>(FDib->DataSize()));
    }
    return copy;
}

void TBitmap::SetSize(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
        FDib.reset();
        FCanvas.SetPixels({});
    } else {
        // Both this limit and a failed allocation throw before FDib changes, so the old pixels
        // stay.
        if (width > MaxSide || height > MaxSide) throw EInvalidGraphic("Bitmap too large");
        auto dib = TDibSection::Create(width, height);
        if (!dib) throw EInvalidGraphic("Out of memory for bitmap");
        FDib = std::move(dib);
        FCanvas.SetPixels(FDib->Pixels());
    }
    Changed();
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) const {
    if (!FDib) return;
    canvas.BlitPixels(canvas.ToDevice(rect), FDib->Pixels(), {0, 0, Width(), Height()});
}

void TBitmap::ReadData(TByteReader& stream) {
    // A count larger than what remains raises EReadError here, outside LoadFromBytes's catch, so
    // the caller sees it unchanged.
    const uint32_t count = stream.ReadU32();
    LoadFromBytes(stream.ReadSpan(count));
}

void TBitmap::LoadFromBytes(std::span<const uint8_t> fileBytes) {
    if (fileBytes.empty()) {
        SetSize(0, 0);
        return;
    }
    TByteReader reader(fileBytes);
    // Short reads become EInvalidGraphic; the bitmap is replaced only after every check passes, so
    // a failed load keeps the old picture.
    try {
        if (reader.ReadU16() != 0x4D42) throw EInvalidGraphic("Bitmap image is not valid");
        // 2 + 8 + 4 bytes make up the 14-byte file header.
        reader.Skip(8);
        const uint32_t pixelOffset = reader.ReadU32();
        const uint32_t headerSize = reader.ReadU32();
        if (headerSize < InfoHeaderBytes) throw EInvalidGraphic("Bitmap image is not valid");
        const int32_t width = reader.ReadI32();
        const int32_t rawHeight = reader.ReadI32();
        reader.Skip(2);
        const uint16_t bitsPerPixel = reader.ReadU16();
        const uint32_t compression = reader.ReadU32();
        reader.Skip(12);
        uint32_t colors = reader.ReadU32();
        if (compression != 0 || (bitsPerPixel != 8 && bitsPerPixel != 24))
            throw EInvalidGraphic("Bitmap format not supported");
        const bool topDown = rawHeight < 0;
        // Widening to 64 bits lets the most negative 32-bit height negate without overflow.
        const int64_t height = topDown ? -int64_t{rawHeight} : rawHeight;
        if (width <= 0 || height <= 0 || width > MaxSide || height > MaxSide)
            throw EInvalidGraphic("Bitmap image is not valid");
        if (colors == 0) colors = 256;
        if (bitsPerPixel == 8 && colors > 256) throw EInvalidGraphic("Bitmap image is not valid");

        // Entries past the declared count stay zero, so any index byte stays inside the table.
        uint8_t palette[256 * 4] = {};
        if (bitsPerPixel == 8) {
            TByteReader paletteReader(fileBytes);
            // The palette follows the info header at its declared size, which may exceed 40 bytes.
            paletteReader.Skip(FileHeaderBytes + headerSize);
            paletteReader.Read(palette, 4 * static_cast<size_t>(colors));
        }
        // Rows are padded to 4 bytes: width 3 at 24 bits gives 9, rounded to 12; width 5 at 8 bits
        // gives 5, rounded to 8.
        const int64_t rowBytes = ((int64_t{width} * bitsPerPixel / 8) + 3) & ~int64_t{3};
        if (pixelOffset > fileBytes.size() || fileBytes.size() - pixelOffset < static_cast<uint64_t>(rowBytes * height))
            throw EInvalidGraphic("Bitmap image is not valid");

        auto dib = TDibSection::Create(width, static_cast<int32_t>(height));
        if (!dib) throw EInvalidGraphic("Out of memory for bitmap");
        const TPixelBuffer pixels = dib->Pixels();
        for (int64_t row = 0; row < height; ++row) {
            const uint8_t* source = fileBytes.data() + pixelOffset + row * rowBytes;
            // Bottom-up rows: with height 4, file row 0 lands at y 3.
            const auto y = static_cast<int32_t>(topDown ? row : height - 1 - row);
            uint8_t* dest = pixels.Row(y);
            if (bitsPerPixel == 24) {
                std::memcpy(dest, source, 3 * static_cast<size_t>(width));
            } else {
                // Each index picks a 4-byte palette entry, of which the first 3 bytes are copied.
                for (int32_t x = 0; x < width; ++x) std::memcpy(dest + 3 * x, palette + 4 * source[x], 3);
            }
        }
        FDib = std::move(dib);
        FCanvas.SetPixels(FDib->Pixels());
    } catch (const EReadError&) {
        throw EInvalidGraphic("Bitmap image is not valid");
    }
    Changed();
}

void TBitmap::WriteData(TByteWriter& stream) const {
    if (!FDib) {
        stream.WriteU32(0);
        return;
    }
    const uint32_t pixelBytes = static_cast<uint32_t>(FDib->DataSize());
    // The same total is written both as the stored byte count and inside the file header.
    const uint32_t fileBytes = static_cast<uint32_t>(FileHeaderBytes + InfoHeaderBytes) + pixelBytes;
    stream.WriteU32(fileBytes);
    stream.WriteU16(0x4D42);
    stream.WriteU32(fileBytes);
    stream.WriteU32(0);
    stream.WriteU32(static_cast<uint32_t>(FileHeaderBytes + InfoHeaderBytes));
    stream.WriteU32(InfoHeaderBytes);
    stream.WriteI32(Width());
    stream.WriteI32(Height());
    stream.WriteU16(1);
    stream.WriteU16(24);
    // Six zero 32-bit fields: compression, sizes, resolutions and colour counts.
    stream.WriteZeros(24);
    stream.Write(FDib->Bits(), pixelBytes);
}

} // namespace toolkit
