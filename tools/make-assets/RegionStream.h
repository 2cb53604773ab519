#pragma once
// Window shapes as region data: rectangles in bands, the order a windowing system keeps them in,
// and the stored "Data" property that carries them.

#include <cstdint>
#include <vector>

struct RegionRect {
    int32_t left, top, right, bottom; // right and bottom exclusive
};

// A mask of width × height bytes (non-zero = inside), rows top-down, as rectangles: each row's
// runs, rows with identical runs merged into one band, sorted by top then left.
std::vector<RegionRect> BandsFromMask(const std::vector<uint8_t>& mask, int width, int height);

// The region property: a 32-bit count of the bytes that follow, then the 32-byte region header
// (size 32, type 1, count, list bytes, bounding rectangle) and the rectangles, little-endian.
// No rectangles give the empty property: a count of 0.
std::vector<uint8_t> EncodeRegionData(const std::vector<RegionRect>& rects);
