#pragma once
// Compression quality levels, numbered as the file header's COMP_QUALITY field names them.
#include <cstdint>

namespace kuv::ace {

enum class CompressionLevel : uint8_t { Fastest = 1, Fast = 2, Normal = 3, Good = 4, Best = 5 };

// The dictionary a level uses unless told otherwise, as a power of two. A 256 KiB window keeps
// the match finder's tables mostly in the processor's caches; up to the normal level that speed
// is worth more than the few matches found further back. The better levels search 1 MiB.
inline unsigned DictionaryBitsFor(CompressionLevel level) {
    return level >= CompressionLevel::Good ? 20 : 18;
}

} // namespace kuv::ace
