/*
 * Copies packed bytes unchanged into the output up to the entry's original size, putting each
 * chunk into the window as well.
 */
#include "ace/StoredDecoder.h"

#include "ace/Result.h"

#include <algorithm>

namespace kuv::ace {

size_t StoredDecoder::Decode(std::span<uint8_t> out) {
    const uint64_t missing = stream_.originalSize - produced_;
    const size_t wanted = static_cast<size_t>(std::min<uint64_t>(out.size(), missing));
    if (wanted == 0) return 0;
    const size_t got = stream_.packed.Read(out.first(wanted));
    // A short read before the original size is reached means the packed data is truncated. Zero is
    // returned only when the entry is complete or `out` is empty.
    if (got == 0) Fail(ErrorCode::DamagedData, "stored data ends before the entry is complete");
    stream_.window.Put(out.first(got));
    produced_ += got;
    return got;
}

} // namespace kuv::ace
