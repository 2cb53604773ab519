/*
 * Implements the floating-point pictures. Plane and Raster each keep their rows top-down in one
 * vector, indexed by y × width + x. Blend and AddLight skip points outside the raster, so Paint
 * and Glow can place a coverage plane that hangs over an edge. Crop copies a checked rectangle,
 * and ToImage8 turns every component into a byte.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

Plane::Plane(int width, int height, double fill)
    : width_(width), height_(height), values_(static_cast<size_t>(width) * height, fill) {}

// On a plane 10 wide, x = -3 reads column 0 and x = 12 reads column 9.
double Plane::Clamped(int x, int y) const {
    return At(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1));
}

Raster::Raster(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, fill) {}

void Raster::Blend(int x, int y, Rgb colour, double coverage) {
    // Zero or negative coverage leaves the pixel as it is. Coverage above 1 is capped, so Mix
    // never goes past the colour.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    Rgb& pixel = At(x, y);
    pixel = Mix(pixel, colour, std::min(coverage, 1.0));
}

void Raster::AddLight(int x, int y, Rgb light) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Light is not capped here, so components may go above 1 until ToByte clamps them.
    At(x, y) = At(x, y) + light;
}

void Raster::Paint(const Plane& coverage, Rgb colour, double opacity, int left, int top) {
    for (int y = 0; y < coverage.Height(); ++y)
        for (int x = 0; x < coverage.Width(); ++x)
            Blend(left + x, top + y, colour, coverage.At(x, y) * opacity);
}

void Raster::Glow(const Plane& coverage, Rgb colour, int left, int top) {
    for (int y = 0; y < coverage.Height(); ++y)
        for (int x = 0; x < coverage.Width(); ++x) AddLight(left + x, top + y, colour * coverage.At(x, y));
}

Raster Raster::Crop(int left, int top, int width, int height) const {
    // The whole rectangle must lie inside the raster. A zero width or height is allowed and gives
    // an empty raster.
    if (left < 0 || top < 0 || width < 0 || height < 0 || left + width > width_ || top + height > height_)
        throw std::out_of_range("crop outside the raster");
    Raster part(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) part.At(x, y) = At(left + x, top + y);
    return part;
}

uint8_t ToByte(double value) {
    // 0.5 × 255 = 127.5 rounds to 128, 1.3 clamps to 255, and -0.2 clamps to 0.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255.0));
}

Image8 Raster::ToImage8() const {
    Image8 image{width_, height_, {}};
    image.rgb.reserve(pixels_.size() * 3);
    for (const Rgb& pixel : pixels_) {
        image.rgb.push_back(ToByte(pixel.r));
        image.rgb.push_back(ToByte(pixel.g));
        image.rgb.push_back(ToByte(pixel.b));
    }
    return image;
}
