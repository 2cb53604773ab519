// Feeds arbitrary bytes to the blocked (ACE 2.0) decoder as one raw entry stream, without any
// archive headers around it, so that every input reaches the mode instructions and the LZ77,
// DELTA, EXE, SOUND and PIC decoders. The input layout is the one the archive reader target uses
// for its raw streams: three bytes choose the entry size, the rest is the packed stream. The
// output is taken in chunks of changing sizes, and the decoder's promises about how much it
// hands out are checked.
#include "ace/BlockedDecoder.h"
#include "ace/Result.h"

#include <cstdint>
#include <cstdlib>
#include <iterator>

using namespace kuv::ace;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    const uint64_t originalSize = (uint64_t{data[0]} << 8 | data[1]) * 16 + data[2];
    MemoryByteSource source(std::span(data + 3, size - 3));
    Window window;
    BlockedDecoder decoder({source, window, originalSize});
    constexpr size_t ChunkSizes[] = {1024, 1, 333, 4096, 7};
    uint8_t chunk[4096];
    uint64_t made = 0;
    try {
        for (unsigned call = 0; made < originalSize; ++call) {
            const size_t got = decoder.Decode(std::span(chunk, ChunkSizes[call % std::size(ChunkSizes)]));
            // An incomplete entry always yields output or throws.
            if (got == 0) std::abort();
            made += got;
        }
        if (made != originalSize || window.total() != originalSize) std::abort();
        // A finished entry yields nothing more.
        if (decoder.Decode(chunk) != 0) std::abort();
    } catch (const Failure&) {
    }
    return 0;
}
