#pragma once
// Small, strict readers for the committed assets, written independently of make-assets so that
// the tests check the stored bytes rather than the generator's own idea of them. Every read is
// bounds-checked; malformed data throws std::runtime_error.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace assets {

std::string ResourcePath(const std::string& relative);
std::vector<uint8_t> ReadResource(const std::string& relative);
std::vector<uint8_t> ReadWholeFile(const std::string& path);
// A file's name without folder and extension, letters and digits only: a test's name.
std::string TestName(const std::string& file);

class LittleEndian {
public:
    explicit LittleEndian(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint8_t U8(size_t offset) const;
    uint16_t U16(size_t offset) const;
    uint32_t U32(size_t offset) const;
    int32_t I32(size_t offset) const { return static_cast<int32_t>(U32(offset)); }
    size_t Size() const { return bytes_.size(); }

private:
    std::span<const uint8_t> bytes_;
};

struct Rect {
    int32_t left, top, right, bottom; // right and bottom exclusive

    bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

struct Region {
    Rect bound{};
    std::vector<Rect> rects;

    bool Contains(int x, int y) const;
    // True when every pixel of r is in the region.
    bool Covers(const Rect& r) const;
    // True when no pixel of r is in the region.
    bool Misses(const Rect& r) const;
};

// The stored region property: the 32-bit count, the 32-byte header and the rectangles.
Region ParseRegionData(std::span<const uint8_t> data);

struct PaletteChannel {
    int width = 0, height = 0;
    std::array<std::array<uint8_t, 3>, 256> palette{}; // red, green, blue
    std::vector<uint8_t> indices;                      // rows top-down
};

// A 40-byte-header channel stream of 8 bits a pixel.
PaletteChannel ParseChannelData(std::span<const uint8_t> data);

struct DecodedJpeg {
    int width = 0, height = 0;
    bool progressive = false;
    std::vector<uint8_t> rgb; // rows top-down
};

DecodedJpeg DecodeJpeg(std::span<const uint8_t> file);

// The JPEG file inside a stored picture: class name "TJPEGImage", count, bytes.
std::span<const uint8_t> JpegOfPictureData(std::span<const uint8_t> data);

} // namespace assets
