#pragma once
// Reduces a picture to a palette of at most `maxColours` colours by median cut, then maps every
// pixel to its nearest palette colour.

#include "Raster.h"

#include <array>
#include <cstdint>
#include <vector>

struct PalettePicture {
    int width = 0;
    int height = 0;
    std::vector<std::array<uint8_t, 3>> palette; // red, green, blue
    std::vector<uint8_t> indices;                // rows top-down, one byte a pixel
};

PalettePicture QuantizeMedianCut(const Image8& image, int maxColours);
