#pragma once
// Compression quality levels, numbered as the file header's COMP_QUALITY field names them.
#include <cstdint>

namespace kuv::ace {

enum class CompressionLevel : uint8_t { Fastest = 1, Fast = 2, Normal = 3, Good = 4, Best = 5 };

// The dictionary a level uses unless told otherwise, as a power of two. Up to the normal level
// the encoder's chains cover 256 KiB, which keeps their tables mostly in the processor's caches.
// An entry of a plain archive gains little from a larger window, so there the dictionary ends
// where the chains do; a solid archive finds whole similar files further back and gets 1 MiB,
// searched beyond the chains by a sparse index. The better levels chain through all of 1 MiB.
inline unsigned DictionaryBitsFor(CompressionLevel level, bool solid) {
    return solid || level >= CompressionLevel::Good ? 20 : 18;
}

} // namespace kuv::ace
