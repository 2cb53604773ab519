/*
 * Encodes a set of 16-colour images as an .ico file. Every image is encoded first, so its size is
 * known before the directory is written. The directory is a 6-byte header, one 16-byte entry per
 * image holding that image's size and byte offset, and then the image blobs in the same order.
 * Each blob is an info header whose height counts both the colour rows and the mask rows, a
 * 16-entry palette, 4-bit colour rows and a 1-bit transparency mask.
 */
#include "IconFile.h"

#include "ByteWriter.h"

#include <stdexcept>

namespace {

constexpr uint32_t DirectoryHeader = 6, DirectoryEntry = 16, InfoHeaderSize = 40;

uint32_t ColourStride(int width) {
    // Four bits a pixel, rounded up to whole 32-bit words. For example, width 16 gives 8 bytes and
    // width 10 (40 bits) also gives 8.
    return ((static_cast<uint32_t>(width) * 4 + 31) / 32) * 4;
}
uint32_t MaskStride(int width) {
    // One bit a pixel, rounded up to 32 bits. For example, width 16 or 20 gives 4 bytes.
    return ((static_cast<uint32_t>(width) + 31) / 32) * 4;
}

std::vector<uint8_t> EncodeImage(const IconImage& image) {
    const PalettePicture& picture = image.picture;
    if (picture.palette.size() > 16) throw std::invalid_argument("icon palette larger than 16 colours");
    const uint32_t colourBytes = ColourStride(picture.width) * picture.height;
    const uint32_t maskBytes = MaskStride(picture.width) * picture.height;
    ByteWriter out;
    out.U32(InfoHeaderSize);
    out.I32(picture.width);
    out.I32(picture.height * 2); // colour rows and mask rows
    out.U16(1);
    out.U16(4);
    out.U32(0);
    out.U32(colourBytes + maskBytes);
    out.U32(0);
    out.U32(0);
    out.U32(16);
    out.U32(0);
    for (size_t i = 0; i < 16; ++i) {
        const auto colour = i < picture.palette.size() ? picture.palette[i] : std::array<uint8_t, 3>{};
        out.U8(colour[2]);
        out.U8(colour[1]);
        out.U8(colour[0]);
        out.U8(0);
    }
    for (int y = picture.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(ColourStride(picture.width), 0);
        for (int x = 0; x < picture.width; ++x) {
            const size_t at = static_cast<size_t>(y) * picture.width + x;
            // Transparent pixels take palette index 0 in the colour rows; their mask bit below
            // marks them clear.
            const uint8_t index = image.clear[at] ? 0 : picture.indices[at];
            // The even pixel goes in the high nibble. For example, indices 3 at x=0 and 5 at x=1
            // give the byte 0x35.
            row[x / 2] |= static_cast<uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        out.Bytes(row);
    }
    for (int y = picture.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(MaskStride(picture.width), 0);
        for (int x = 0; x < picture.width; ++x)
            if (image.clear[static_cast<size_t>(y) * picture.width + x])
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        out.Bytes(row);
    }
    return out.Take();
}

} // namespace

std::vector<uint8_t> EncodeIcon16(const std::vector<IconImage>& images) {
    std::vector<std::vector<uint8_t>> encoded;
    for (const IconImage& image : images) encoded.push_back(EncodeImage(image));
    ByteWriter out;
    out.U16(0); // reserved
    out.U16(1); // icon
    out.U16(static_cast<uint16_t>(images.size()));
    // The first image starts after the directory. For example, two images start at 6 + 32 = 38.
    uint32_t offset = DirectoryHeader + DirectoryEntry * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        // Width and height are cast to one byte each, so 256 is stored as 0.
        out.U8(static_cast<uint8_t>(images[i].picture.width));
        out.U8(static_cast<uint8_t>(images[i].picture.height));
        out.U8(16); // colours
        out.U8(0);
        out.U16(1); // planes
        out.U16(4); // bits per pixel
        out.U32(static_cast<uint32_t>(encoded[i].size()));
        out.U32(offset);
        offset += static_cast<uint32_t>(encoded[i].size());
    }
    for (const auto& image : encoded) out.Bytes(image);
    return out.Take();
}
