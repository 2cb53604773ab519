#pragma once
// Text drawn with FreeType from one font file into coverage planes.

#include "Raster.h"

#include <memory>
#include <string>
#include <string_view>

class Typeface {
public:
    // Throws std::runtime_error when the font cannot be loaded.
    explicit Typeface(const std::string& fontPath);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    // Advance width of the text in pixels; tracking is extra space after each letter.
    double Measure(std::string_view text, int pixelSize, double tracking = 0) const;
    // Adds the text's coverage to the plane (saturating at 1), the pen starting at (left, baseline).
    void Draw(Plane& target, std::string_view text, int pixelSize, double left, double baseline,
              double tracking = 0) const;
    // Draws the text centred on the point horizontally, its capitals centred vertically.
    void DrawCentred(Plane& target, std::string_view text, int pixelSize, double centreX, double centreY,
                     double tracking = 0) const;

private:
    struct Library;
    std::unique_ptr<Library> library_;
};
