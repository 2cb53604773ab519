#pragma once
// Pictures while they are drawn: colour in doubles (0..1 per component, sRGB values) so that
// layers of light add up without banding; turned into 8-bit RGB only when written.

#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
    double r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator-(Rgb a, Rgb b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b};
}
inline Rgb operator*(Rgb a, double k) {
    return {a.r * k, a.g * k, a.b * k};
}
inline Rgb operator*(Rgb a, Rgb b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b};
}
inline Rgb Mix(Rgb a, Rgb b, double t) {
    return a + (b - a) * t;
}

// 8-bit RGB, rows top-down, three bytes a pixel, no padding.
struct Image8 {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;

    const uint8_t* Pixel(int x, int y) const { return &rgb[(static_cast<size_t>(y) * width + x) * 3]; }
};

// A single-valued field over the pixels: coverage, height or distance.
class Plane {
public:
    Plane(int width, int height, double fill = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    double& At(int x, int y) { return values_[Index(x, y)]; }
    double At(int x, int y) const { return values_[Index(x, y)]; }
    // Reads outside the plane return the nearest edge value.
    double Clamped(int x, int y) const;

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }

    int width_;
    int height_;
    std::vector<double> values_;
};

class Raster {
public:
    Raster(int width, int height, Rgb fill = {});

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb& At(int x, int y) { return pixels_[Index(x, y)]; }
    const Rgb& At(int x, int y) const { return pixels_[Index(x, y)]; }

    // Covers with colour at the given coverage (0..1); out-of-range points are ignored.
    void Blend(int x, int y, Rgb colour, double coverage);
    // Adds light; out-of-range points are ignored.
    void AddLight(int x, int y, Rgb light);
    // Paints colour through a coverage plane whose top-left corner lies at (left, top).
    void Paint(const Plane& coverage, Rgb colour, double opacity = 1, int left = 0, int top = 0);
    // Adds colour × coverage as light, the plane placed as for Paint.
    void Glow(const Plane& coverage, Rgb colour, int left = 0, int top = 0);

    Raster Crop(int left, int top, int width, int height) const;
    // Rounds every component to 8 bits after clamping to 0..1.
    Image8 ToImage8() const;

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }

    int width_;
    int height_;
    std::vector<Rgb> pixels_;
};

uint8_t ToByte(double value);
