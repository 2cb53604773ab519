#include "ace/Window.h"

#include <algorithm>

namespace kuv::ace {

void Window::Reserve(unsigned dictionaryBits, uint64_t upcomingBytes) {
    const unsigned bits = std::clamp(dictionaryBits, MinDictionaryBits, MaxDictionaryBits);
    const uint64_t reachable = total_ + std::min<uint64_t>(upcomingBytes, uint64_t{1} << MaxDictionaryBits);
    size_t wanted = size_t{1} << MinDictionaryBits;
    while (wanted < (size_t{1} << bits) && wanted < reachable) wanted *= 2;
    if (wanted <= buffer_.size()) return;
    // Re-lay the held history at the positions it takes in the larger ring.
    std::vector<uint8_t> larger(wanted);
    const uint64_t held = std::min<uint64_t>(total_, buffer_.size());
    for (uint64_t distance = held; distance >= 1; --distance)
        larger[static_cast<size_t>(total_ - distance) & (wanted - 1)] = Back(static_cast<size_t>(distance));
    buffer_ = std::move(larger);
    mask_ = wanted - 1;
}

} // namespace kuv::ace
