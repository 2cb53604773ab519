#include "ace/Lz77Decoder.h"

#include "ace/Lz77Run.h"

#include <algorithm>
#include <cstring>

namespace kuv::ace {

size_t Lz77Decoder::Decode(std::span<uint8_t> out) {
    const size_t wanted = std::min<uint64_t>(out.size(), stream_.originalSize - produced_);
    size_t written = 0;
    // Bytes are decoded straight into the window and copied out once.
    while (written < wanted) {
        const Lz77Run run = DecodeLz77Run<ModeSymbol::Corrupt>(
            symbols_, pending_, stream_.window, wanted - written, stream_.originalSize - produced_);
        std::memcpy(out.data() + written, run.bytes, run.size);
        written += run.size;
        produced_ += run.size;
    }
    return written;
}

} // namespace kuv::ace
