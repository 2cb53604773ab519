#pragma once
// An icon file (.ico) of 16-colour images: each image a 40-byte info header with doubled
// height, a 16-entry palette, 4-bit colour rows and a 1-bit transparency mask, both bottom row
// first and padded to 4 bytes.

#include "MedianCut.h"

#include <cstdint>
#include <vector>

struct IconImage {
    PalettePicture picture;     // at most 16 colours
    std::vector<uint8_t> clear; // one byte a pixel, rows top-down: non-zero where transparent
};

std::vector<uint8_t> EncodeIcon16(const std::vector<IconImage>& images);
