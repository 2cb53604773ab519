/*
 * Serves bytes from a memory span and moves past each copied byte; returns 0 once empty.
 */
#include "ace/ByteSource.h"

#include <algorithm>

namespace kuv::ace {

size_t MemoryByteSource::Read(std::span<uint8_t> buffer) {
    size_t count = std::min(buffer.size(), bytes_.size());
    std::copy_n(bytes_.begin(), count, buffer.begin());
    bytes_ = bytes_.subspan(count);
    return count;
}

} // namespace kuv::ace
