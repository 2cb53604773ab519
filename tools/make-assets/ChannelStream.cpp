/*
 * Builds the stored data of an 8-bit palette channel. It has the same layout as a BMP body without
 * the 14-byte file header, but planes, image size and resolution fields are zero. The palette is
 * always written with 256 entries, and the rows follow it.
 */
#include "ChannelStream.h"

#include "ByteWriter.h"

#include <stdexcept>

std::vector<uint8_t> EncodePaletteChannel(const PalettePicture& picture) {
    constexpr uint32_t InfoHeaderSize = 40;
    constexpr int PaletteEntries = 256;
    if (picture.palette.size() > PaletteEntries)
        throw std::invalid_argument("palette larger than 256 entries");
    // Rows are padded to a multiple of 4 bytes. For example, width 10 gives stride 12, with two
    // zero bytes per row.
    const int stride = (picture.width + 3) & ~3;
    ByteWriter out;
    out.U32(InfoHeaderSize);
    out.I32(picture.width);
    out.I32(picture.height);
    out.U16(0); // planes: the channel format writes 0
    out.U16(8); // bits per pixel
    out.U32(0); // compression
    out.U32(0); // image size
    out.U32(0); // horizontal resolution
    out.U32(0); // vertical resolution
    out.U32(PaletteEntries);
    out.U32(0); // important colours
    for (int i = 0; i < PaletteEntries; ++i) {
        const bool used = i < static_cast<int>(picture.palette.size());
        // Unused palette entries are black. Each colour is written blue, green, red, 0.
        const auto& colour = used ? picture.palette[i] : std::array<uint8_t, 3>{};
        out.U8(colour[2]);
        out.U8(colour[1]);
        out.U8(colour[0]);
        out.U8(0);
    }
    // Indices are held top row first but stored bottom row first.
    for (int y = picture.height - 1; y >= 0; --y) {
        out.Bytes(
            {&picture.indices[static_cast<size_t>(y) * picture.width], static_cast<size_t>(picture.width)});
        out.Zeros(stride - picture.width);
    }
    return out.Take();
}
