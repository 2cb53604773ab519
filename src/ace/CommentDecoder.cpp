#include "ace/CommentDecoder.h"

#include "ace/BitReader.h"
#include "ace/ByteSource.h"
#include "ace/CodeLengths.h"
#include "ace/HuffmanDecoder.h"
#include "ace/Result.h"

#include <array>

namespace kuv::ace {
namespace {

constexpr unsigned LengthBits = 15;
constexpr unsigned FirstCopySymbol = 256;
constexpr unsigned LastSymbol = 283;
constexpr unsigned ShortestCopy = 2;
// Indexed by the sum of the last two bytes.
constexpr size_t PredictionSlots = 511;

} // namespace

std::string DecodeComment(std::span<const uint8_t> packed) {
    MemoryByteSource source(packed);
    BitReader bits(source);
    const size_t length = bits.Read(LengthBits);
    std::string text;
    if (length == 0) return text;
    HuffmanDecoder code;
    ReadCode(bits, Lz77MainCode, code);

    // Where the last symbol that followed each pair of bytes began: the source of the next copy.
    std::array<size_t, PredictionSlots> predicted{};
    text.reserve(length + LastSymbol - FirstCopySymbol + ShortestCopy);
    while (text.size() < length) {
        size_t from = 0;
        const size_t produced = text.size();
        if (produced >= 2) {
            const size_t slot =
                static_cast<uint8_t>(text[produced - 1]) + static_cast<uint8_t>(text[produced - 2]);
            from = predicted[slot];
            predicted[slot] = produced;
        }
        const unsigned symbol = code.Decode(bits);
        if (symbol < FirstCopySymbol) {
            text.push_back(static_cast<char>(symbol));
            continue;
        }
        if (symbol > LastSymbol) Fail(ErrorCode::DamagedData, "comment symbol out of range");
        if (from >= produced) Fail(ErrorCode::DamagedData, "comment copies from beyond its end");
        // Byte by byte: the copy may overlap the bytes it writes.
        for (unsigned i = 0; i < symbol - FirstCopySymbol + ShortestCopy; ++i) text.push_back(text[from + i]);
    }
    // The last copy may run past the announced length.
    text.resize(length);
    return text;
}

} // namespace kuv::ace
