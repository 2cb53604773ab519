#pragma once
// An 8-bit BMP file: file header, 40-byte info header, 256-entry palette, rows bottom row first
// padded to 4 bytes.

#include "MedianCut.h"

#include <cstdint>
#include <vector>

std::vector<uint8_t> EncodeBmp8(const PalettePicture& picture);
