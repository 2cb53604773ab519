#pragma once
// Decoding of the PIC mode: the geometry, then rows whose errors are Golomb-Rice coded.

#include "ace/BitReader.h"
#include "ace/PicCoder.h"

#include <span>
#include <vector>

namespace kuv::ace {

class PicDecoder {
public:
    // Reads the geometry that follows a mode instruction entering PIC.
    explicit PicDecoder(BitReader& bits);

    // Decodes the next row; the span stays valid until the next call.
    std::span<const uint8_t> DecodeRow();

private:
    BitReader& bits_;
    PicCoder coder_;
    std::vector<uint8_t> row_;
};

} // namespace kuv::ace
