#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace toolkit {

// One picture of an icon as windowing systems take it: red, green, blue and alpha bytes per pixel
// (alpha not premultiplied), top row first, rows packed.
struct TIconImage {
    int32_t Width = 0;
    int32_t Height = 0;
    // Bits per pixel of the stored picture; 32 for a PNG entry.
    int32_t SourceBits = 0;
    std::vector<uint8_t> Rgba;
};

// Reads an icon file (.ico) and returns its best picture: the largest, and of those the deepest.
// Entries are bitmaps of 1, 4, 8, 24 or 32 bits with their transparency mask, or PNG files; an
// entry that is damaged or of another kind is passed over. Empty when no entry can be read.
std::optional<TIconImage> DecodeIcon(std::span<const uint8_t> file);

} // namespace toolkit
