#pragma once
// Encoding of the PIC mode: rows of a raw picture, each plane after the first with the variant
// that codes the row smallest.

#include "ace/BitWriter.h"
#include "ace/PicCoder.h"

#include <span>
#include <vector>

namespace kuv::ace {

class PicEncoder {
public:
    // Geometry must satisfy PicCoder::IsValidGeometry().
    PicEncoder(uint32_t width, uint32_t planes);

    // The geometry that follows the mode instruction entering PIC.
    void WriteGeometry(BitWriter& out) const;
    // The row flag and one row of Width() bytes.
    void EncodeRow(std::span<const uint8_t> row, BitWriter& out);

    uint32_t Width() const { return coder_.Width(); }

private:
    PicCoder coder_;
    std::vector<uint8_t> row_;
};

} // namespace kuv::ace
