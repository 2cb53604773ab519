#include "toolkit/canvas/IconImage.h"

#include <png.h>

#include <algorithm>

#include "toolkit/canvas/ByteStream.h"

namespace toolkit {

namespace {

// The directory: reserved (0), type (1 for icons), entry count, then 16 bytes an entry of which
// the last eight are the image's size and offset in the file.
constexpr uint16_t IconFileType = 1;
constexpr size_t EntryFieldsBeforeSize = 8;
// A real icon holds a handful of pictures; the rest of a longer directory is not read.
constexpr uint16_t MaxEntries = 64;
// The directory's one-byte sides make 256 the largest icon picture.
constexpr int32_t MaxSide = 256;
constexpr uint32_t InfoHeaderBytes = 40;
constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

size_t RowBytes(int32_t width, int32_t bitsPerPixel) {
    return (static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 31) / 32 * 4;
}

// A bitmap entry: an info header whose height counts the colour rows and the mask rows, the
// palette, the colour rows, then the 1-bit mask (set where transparent), both bottom row first.
std::optional<TIconImage> DecodeBitmapEntry(std::span<const uint8_t> entry) {
    TByteReader reader(entry);
    const uint32_t headerBytes = reader.ReadU32();
    const int32_t width = reader.ReadI32();
    const int32_t doubledHeight = reader.ReadI32();
    reader.Skip(2); // planes
    const int32_t bits = reader.ReadU16();
    const uint32_t compression = reader.ReadU32();
    reader.Skip(12); // image size, resolution
    uint32_t colors = reader.ReadU32();

    if (headerBytes < InfoHeaderBytes || headerBytes > entry.size() || compression != 0) return std::nullopt;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return std::nullopt;
    if (width < 1 || width > MaxSide || doubledHeight < 2 || doubledHeight > 2 * MaxSide ||
        doubledHeight % 2 != 0)
        return std::nullopt;
    const int32_t height = doubledHeight / 2;
    // Deep pictures may carry an optional palette as well; it is skipped.
    if (bits <= 8 && colors == 0) colors = 1u << bits;
    if (colors > (bits <= 8 ? 1u << bits : 256u)) return std::nullopt;

    const size_t colorRowBytes = RowBytes(width, bits), maskRowBytes = RowBytes(width, 1);
    const size_t paletteBytes = 4 * size_t{colors};
    const size_t colorBytes = colorRowBytes * static_cast<size_t>(height);
    const size_t maskBytes = maskRowBytes * static_cast<size_t>(height);
    const size_t afterHeader = entry.size() - headerBytes;
    if (afterHeader < paletteBytes + colorBytes) return std::nullopt;
    // 32-bit pictures carry their own alpha, and some writers leave their mask out.
    const bool hasMask = afterHeader - paletteBytes - colorBytes >= maskBytes;
    if (!hasMask && bits != 32) return std::nullopt;

    const uint8_t* palette = entry.data() + headerBytes;
    const uint8_t* colorRows = palette + paletteBytes;
    const uint8_t* maskRows = colorRows + colorBytes;

    TIconImage image{width, height, bits, std::vector<uint8_t>(4 * static_cast<size_t>(width) * height)};
    bool anyAlpha = false;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* source = colorRows + static_cast<size_t>(height - 1 - y) * colorRowBytes;
        uint8_t* dest = image.Rgba.data() + 4 * static_cast<size_t>(y) * width;
        for (int32_t x = 0; x < width; ++x, dest += 4) {
            const uint8_t* bgr;
            uint8_t alpha = 255;
            if (bits == 32) {
                bgr = source + 4 * x;
                alpha = bgr[3];
                anyAlpha = anyAlpha || alpha != 0;
            } else if (bits == 24) {
                bgr = source + 3 * x;
            } else {
                const int32_t bitOffset = x * bits;
                const uint32_t index =
                    (source[bitOffset / 8] >> (8 - bits - bitOffset % 8)) & ((1u << bits) - 1);
                static constexpr uint8_t Black[3] = {};
                bgr = index < colors ? palette + 4 * index : Black;
            }
            dest[0] = bgr[2];
            dest[1] = bgr[1];
            dest[2] = bgr[0];
            dest[3] = alpha;
        }
    }
    // A 32-bit picture with no alpha at all is an old one that relies on its mask.
    if (bits == 32 && anyAlpha) return image;
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* mask = maskRows + static_cast<size_t>(height - 1 - y) * maskRowBytes;
        uint8_t* dest = image.Rgba.data() + 4 * static_cast<size_t>(y) * width;
        for (int32_t x = 0; x < width; ++x) {
            const bool clear = hasMask && ((mask[x / 8] >> (7 - x % 8)) & 1) != 0;
            dest[4 * x + 3] = clear ? 0 : 255;
        }
    }
    return image;
}

// A PNG entry, through libpng's simplified reader.
std::optional<TIconImage> DecodePngEntry(std::span<const uint8_t> entry) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    struct TPngFree {
        png_image& Png;
        ~TPngFree() { png_image_free(&Png); }
    } freeOnExit{png};
    if (!png_image_begin_read_from_memory(&png, entry.data(), entry.size())) return std::nullopt;
    if (png.width < 1 || png.width > MaxSide || png.height < 1 || png.height > MaxSide) return std::nullopt;
    png.format = PNG_FORMAT_RGBA;
    TIconImage image{static_cast<int32_t>(png.width), static_cast<int32_t>(png.height), 32,
                     std::vector<uint8_t>(PNG_IMAGE_SIZE(png))};
    if (!png_image_finish_read(&png, nullptr, image.Rgba.data(), 0, nullptr)) return std::nullopt;
    return image;
}

bool IsBetter(const TIconImage& candidate, const TIconImage& best) {
    const int64_t candidateArea = int64_t{candidate.Width} * candidate.Height;
    const int64_t bestArea = int64_t{best.Width} * best.Height;
    if (candidateArea != bestArea) return candidateArea > bestArea;
    return candidate.SourceBits > best.SourceBits;
}

} // namespace

std::optional<TIconImage> DecodeIcon(std::span<const uint8_t> file) {
    std::optional<TIconImage> best;
    TByteReader directory(file);
    try {
        if (directory.ReadU16() != 0 || directory.ReadU16() != IconFileType) return std::nullopt;
        const uint16_t count = std::min(directory.ReadU16(), MaxEntries);
        for (uint16_t i = 0; i < count; ++i) {
            directory.Skip(EntryFieldsBeforeSize);
            const uint32_t size = directory.ReadU32();
            const uint32_t offset = directory.ReadU32();
            if (offset > file.size() || size > file.size() - offset) continue;
            const std::span<const uint8_t> entry = file.subspan(offset, size);
            const bool isPng = entry.size() >= sizeof PngSignature &&
                               std::equal(std::begin(PngSignature), std::end(PngSignature), entry.begin());
            std::optional<TIconImage> image;
            try {
                image = isPng ? DecodePngEntry(entry) : DecodeBitmapEntry(entry);
            } catch (const EReadError&) {
                // an entry shorter than its header: passed over
            }
            if (image && (!best || IsBetter(*image, *best))) best = std::move(image);
        }
    } catch (const EReadError&) {
        // The directory ends early: what was read so far stands.
    }
    return best;
}

} // namespace toolkit
