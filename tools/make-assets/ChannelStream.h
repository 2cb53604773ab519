#pragma once
// The stored "Data" of an 8-bit palette channel: a 40-byte bitmap info header, 256 palette
// entries (blue, green, red, 0) and the pixel rows bottom row first, each padded to 4 bytes.

#include "MedianCut.h"

#include <cstdint>
#include <vector>

std::vector<uint8_t> EncodePaletteChannel(const PalettePicture& picture);
