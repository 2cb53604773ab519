#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace support {

// Red, green and blue of the pixel at (x, y), counted from the top-left corner.
using JpegPixel = std::function<std::array<uint8_t, 3>(int x, int y)>;

struct JpegOptions {
    int Quality = 75; // libjpeg's own default
    bool Progressive = false;
};

// A JPEG file of width x height pixels made by libjpeg's encoder.
std::vector<uint8_t> EncodeJpeg(int width, int height, const JpegPixel& pixel, JpegOptions options = {});

} // namespace support
