#pragma once
// Reading a Huffman code whose lengths are transmitted in the packed stream: a count, LOW and
// RANGE, a pre-code, then delta-coded lengths with runs.

#include "ace/BitReader.h"
#include "ace/HuffmanDecoder.h"

namespace kuv::ace {

struct CodeShape {
    unsigned maxLength;         // longest code, e.g. 11
    unsigned transmissionLimit; // most lengths read, e.g. 285 for the LZ77 main code
};

inline constexpr CodeShape Lz77MainCode{11, 285};
inline constexpr CodeShape Lz77LengthCode{11, 256};
inline constexpr CodeShape SoundCode{10, 290};

// Reads the transmitted lengths of one code and builds `code` from them.
void ReadCode(BitReader& bits, CodeShape shape, HuffmanDecoder& code);

} // namespace kuv::ace
