#pragma once
// Progressive JPEG files from 8-bit pictures (libjpeg-turbo).

#include "Raster.h"

#include <cstdint>
#include <vector>

enum class ChromaSampling { Full, Half };

// The picture as a progressive JPEG file (the library's standard progression script), no
// metadata, so equal pictures give equal bytes.
std::vector<uint8_t> EncodeProgressiveJpeg(const Image8& image, int quality, ChromaSampling sampling);
