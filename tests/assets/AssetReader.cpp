/*
 * Helpers that locate resource files and parse binary assets from byte spans: a rectangle-list
 * region, an 8-bit palette channel, a picture record that wraps JPEG bytes, and the JPEG itself
 * through libjpeg. Fixed-offset reads go through LittleEndian, which throws std::runtime_error
 * past the end, and each parser also throws when header fields disagree with the data size.
 * JpegOfPictureData yields the span that DecodeJpeg decodes, and libjpeg's fatal errors become
 * exceptions.
 */
#include "assets/AssetReader.h"

#include <cstdio>
#include <jpeglib.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

namespace assets {

std::string ResourcePath(const std::string& relative) {
    return std::string(KUV_SOURCE_DIR) + "/resources/" + relative;
}

std::vector<uint8_t> ReadWholeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("cannot open " + path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<uint8_t> ReadResource(const std::string& relative) {
    return ReadWholeFile(ResourcePath(relative));
}

// Keeps only the alphanumeric characters of the base name before its first dot, so
// "dir/my-file.v2.bmp" gives "myfile".
std::string TestName(const std::string& file) {
    const size_t slash = file.find_last_of('/');
    const std::string base = file.substr(slash == std::string::npos ? 0 : slash + 1);
    std::string name;
    for (char c : base.substr(0, base.find('.')))
        if (std::isalnum(static_cast<unsigned char>(c))) name += c;
    return name;
}

uint8_t LittleEndian::U8(size_t offset) const {
    // Every wider read is built from U8, so any byte past the end throws.
    if (offset >= bytes_.size()) throw std::runtime_error("read past the end");
    return bytes_[offset];
}

uint16_t LittleEndian::U16(size_t offset) const {
    return static_cast<uint16_t>(U8(offset) | U8(offset + 1) << 8);
}

uint32_t LittleEndian::U32(size_t offset) const {
    return U16(offset) | static_cast<uint32_t>(U16(offset + 2)) << 16;
}

bool Region::Contains(int x, int y) const {
    for (const Rect& r : rects)
        if (r.Contains(x, y)) return true;
    return false;
}

// Covers and Misses test every pixel of the half-open rectangle, so cost grows with its area; an
// empty rectangle gives true for both.
bool Region::Covers(const Rect& r) const {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (!Contains(x, y)) return false;
    return true;
}

bool Region::Misses(const Rect& r) const {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (Contains(x, y)) return false;
    return true;
}

// Layout: a size field equal to the rest of the data, a 32-byte header (header size, type 1,
// count, rectangle bytes, bound), then 16 bytes per rectangle; two rectangles give size 64 and 68
// bytes in all.
Region ParseRegionData(std::span<const uint8_t> data) {
    const LittleEndian in(data);
    const int32_t size = in.I32(0);
    if (size <= 0 || static_cast<size_t>(size) != data.size() - 4)
        throw std::runtime_error("region size field mismatch");
    if (in.U32(4) != 32 || in.U32(8) != 1) throw std::runtime_error("not a rectangle-list region header");
    const uint32_t count = in.U32(12);
    // The count is bounded by the bytes after the 36-byte prefix before it is multiplied, so count
    // * 16 stays in range.
    if (count > (data.size() - 36) / 16 || in.U32(16) != count * 16 ||
        static_cast<size_t>(size) != 32 + 16 * count)
        throw std::runtime_error("region counts disagree");
    Region region;
    region.bound = {in.I32(20), in.I32(24), in.I32(28), in.I32(32)};
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = 36 + 16 * size_t{i};
        region.rects.push_back({in.I32(at), in.I32(at + 4), in.I32(at + 8), in.I32(at + 12)});
    }
    return region;
}

// A 40-byte header gives width at 4, height at 8, bits per pixel at 14 and colours at 32, where 0
// means 256; 4-byte palette entries follow, then the pixel rows.
PaletteChannel ParseChannelData(std::span<const uint8_t> data) {
    const LittleEndian in(data);
    if (in.U32(0) != 40) throw std::runtime_error("channel header size is not 40");
    PaletteChannel channel;
    channel.width = in.I32(4);
    channel.height = in.I32(8);
    if (channel.width <= 0 || channel.height <= 0 || channel.width > 4096 || channel.height > 4096)
        throw std::runtime_error("channel size out of range");
    if (in.U16(14) != 8) throw std::runtime_error("channel is not 8 bits a pixel");
    const uint32_t colours = in.U32(32) == 0 ? 256 : in.U32(32);
    if (colours > 256) throw std::runtime_error("more colours than a palette holds");
    for (uint32_t i = 0; i < colours; ++i)
        channel.palette[i] = {in.U8(40 + 4 * i + 2), in.U8(40 + 4 * i + 1), in.U8(40 + 4 * i)};
    // Rows are padded to a multiple of 4 bytes: width 5 gives stride 8.
    const size_t stride = (static_cast<size_t>(channel.width) + 3) & ~size_t{3};
    const size_t pixels = 40 + 4 * size_t{colours};
    if (data.size() != pixels + stride * channel.height)
        throw std::runtime_error("channel pixel data size mismatch");
    channel.indices.resize(static_cast<size_t>(channel.width) * channel.height);
    for (int y = 0; y < channel.height; ++y)
        for (int x = 0; x < channel.width; ++x)
            channel.indices[static_cast<size_t>(y) * channel.width + x] =
                data[pixels + (channel.height - 1 - y) * stride + x];
    return channel;
}

namespace {

// libjpeg must not return from error_exit, so the exception unwinds out of it and the Decompressor
// destructor frees the decoder.
[[noreturn]] void ThrowJpegError(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    throw std::runtime_error(std::string("JPEG: ") + message);
}

struct Decompressor {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};

    Decompressor() {
        info.err = jpeg_std_error(&errors);
        // Replaced before jpeg_create_decompress so that any error from creation on already
        // throws.
        errors.error_exit = ThrowJpegError;
        jpeg_create_decompress(&info);
    }
    ~Decompressor() { jpeg_destroy_decompress(&info); }
};

} // namespace

DecodedJpeg DecodeJpeg(std::span<const uint8_t> file) {
    Decompressor decoder;
    jpeg_decompress_struct& info = decoder.info;
    jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&info, TRUE);
    // Requests RGB output whatever the file's colour space, matching the 3 bytes per pixel
    // allocated below.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    DecodedJpeg picture;
    picture.width = static_cast<int>(info.output_width);
    picture.height = static_cast<int>(info.output_height);
    picture.progressive = info.progressive_mode;
    picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height * 3);
    while (info.output_scanline < info.output_height) {
        // Each scanline is decoded straight into its place in picture.rgb.
        JSAMPROW row = &picture.rgb[static_cast<size_t>(info.output_scanline) * picture.width * 3];
        jpeg_read_scanlines(&info, &row, 1);
    }
    // Warnings count as failure and are checked before finishing, so a damaged but decodable file
    // is rejected.
    if (info.err->num_warnings != 0) throw std::runtime_error("JPEG decoded with warnings");
    jpeg_finish_decompress(&info);
    return picture;
}

// Layout: a length byte, the class name, a 4-byte count, then the JPEG bytes, which must fill the
// rest exactly; the 10-character name puts the JPEG at offset 15.
std::span<const uint8_t> JpegOfPictureData(std::span<const uint8_t> data) {
    constexpr std::string_view ClassName = "TJPEGImage";
    const LittleEndian in(data);
    const size_t nameLength = in.U8(0);
    if (nameLength != ClassName.size()) throw std::runtime_error("unexpected picture class name length");
    for (size_t i = 0; i < nameLength; ++i)
        if (in.U8(1 + i) != static_cast<uint8_t>(ClassName[i]))
            throw std::runtime_error("picture class is not TJPEGImage");
    const uint32_t count = in.U32(1 + nameLength);
    const size_t start = 5 + nameLength;
    if (count != data.size() - start) throw std::runtime_error("picture byte count mismatch");
    return data.subspan(start);
}

} // namespace assets
