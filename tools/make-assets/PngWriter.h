#pragma once
// PNG previews of what make-assets draws (not part of the assets).

#include <cstdint>
#include <string>
#include <vector>

// Writes 8-bit RGBA rows top-down; throws std::runtime_error on failure.
void WritePngRgba(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
