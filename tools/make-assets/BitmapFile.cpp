/*
 * Writes a palette picture as an uncompressed 8-bit BMP file: a 14-byte file header, the 40-byte
 * info header, a full 256-entry palette and then the index rows. Pixel data therefore always
 * starts at 14 + 40 + 1024 = 1078 bytes. The total file size is that offset plus stride times
 * height.
 */
#include "BitmapFile.h"

#include "ByteWriter.h"

#include <stdexcept>

std::vector<uint8_t> EncodeBmp8(const PalettePicture& picture) {
    constexpr uint32_t FileHeaderSize = 14, InfoHeaderSize = 40, PaletteBytes = 256 * 4;
    if (picture.palette.size() > 256) throw std::invalid_argument("palette larger than 256 entries");
    // Rounds the width up to a multiple of 4, because each BMP row is padded to 4 bytes. For
    // example, width 5 gives stride 8, with 3 zero bytes after each row.
    const uint32_t stride = (static_cast<uint32_t>(picture.width) + 3) & ~3U;
    const uint32_t pixelBytes = stride * static_cast<uint32_t>(picture.height);
    const uint32_t pixelOffset = FileHeaderSize + InfoHeaderSize + PaletteBytes;
    ByteWriter out;
    out.U8('B');
    out.U8('M');
    out.U32(pixelOffset + pixelBytes);
    out.U32(0); // reserved
    out.U32(pixelOffset);
    out.U32(InfoHeaderSize);
    out.I32(picture.width);
    out.I32(picture.height);
    out.U16(1); // planes
    out.U16(8); // bits per pixel
    out.U32(0); // no compression
    out.U32(pixelBytes);
    out.U32(2835); // 72 dpi
    out.U32(2835);
    out.U32(256); // colours used
    out.U32(0);
    for (size_t i = 0; i < 256; ++i) {
        // Palette slots past the picture's colours are written as black, so there are always 256
        // entries, stored blue, green, red, 0.
        const auto colour = i < picture.palette.size() ? picture.palette[i] : std::array<uint8_t, 3>{};
        out.U8(colour[2]);
        out.U8(colour[1]);
        out.U8(colour[0]);
        out.U8(0);
    }
    // The picture's indices are stored top row first, but BMP stores the bottom row first, so rows
    // are read in reverse.
    for (int y = picture.height - 1; y >= 0; --y) {
        out.Bytes(
            {&picture.indices[static_cast<size_t>(y) * picture.width], static_cast<size_t>(picture.width)});
        out.Zeros(stride - static_cast<uint32_t>(picture.width));
    }
    return out.Take();
}
