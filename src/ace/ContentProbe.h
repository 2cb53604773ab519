#pragma once
// Cheap looks at entry content that guide the blocked encoder's choice of modes.

#include <cstdint>
#include <optional>
#include <span>

namespace kuv::ace {

// Where the raw pixels of an uncompressed picture lie in its file, and their row layout.
struct PictureLayout {
    uint64_t begin = 0;     // offset of the first pixel row
    uint32_t rowBytes = 0;  // bytes per row, padding included
    uint32_t planes = 0;    // bytes per pixel
    uint32_t rows = 0;
};

// Recognises an uncompressed BMP (24 or 32 bits per pixel) or a binary PPM/PGM with 8-bit samples
// from the first bytes of a file.
std::optional<PictureLayout> ProbePicture(std::span<const uint8_t> start);

// Order-0 entropy of the bytes, in bits per byte.
double ByteEntropy(std::span<const uint8_t> bytes);
// Order-0 entropy of the differences between bytes `distance` apart, in bits per byte.
double DifferenceEntropy(std::span<const uint8_t> bytes, unsigned distance);
// Share of bytes that are x86 CALL or JMP opcodes.
double BranchOpcodeShare(std::span<const uint8_t> bytes);

} // namespace kuv::ace
