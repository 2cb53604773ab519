/*
 * Grows, fills and slides the window's buffer: Reserve enlarges it, Put and Room/Commit append at
 * end_, and Slide moves the reachable history to the front when space runs out.
 */
#include "ace/Window.h"

#include <algorithm>
#include <cstring>

namespace kuv::ace {

void Window::Reserve(unsigned dictionaryBits, uint64_t upcomingBytes) {
    const unsigned bits = std::clamp(dictionaryBits, MinDictionaryBits, MaxDictionaryBits);
    const uint64_t reachable = total_ + std::min<uint64_t>(upcomingBytes, uint64_t{1} << MaxDictionaryBits);
    size_t wanted = size_t{1} << MinDictionaryBits;
    while (wanted < (size_t{1} << bits) && wanted < reachable) wanted *= 2;
    // The size never shrinks.
    if (wanted <= size_) return;
    // Keep the held history at the front of the larger buffer.
    const size_t held = Reach();
    std::vector<uint8_t> larger(2 * wanted);
    if (held != 0) std::memcpy(larger.data(), buffer_.data() + end_ - held, held);
    buffer_ = std::move(larger);
    size_ = wanted;
    end_ = held;
}

void Window::Put(std::span<const uint8_t> bytes) {
    while (!bytes.empty()) {
        if (end_ == buffer_.size()) Slide();
        const size_t count = std::min(bytes.size(), buffer_.size() - end_);
        std::memcpy(buffer_.data() + end_, bytes.data(), count);
        Commit(count);
        bytes = bytes.subspan(count);
    }
}

std::span<uint8_t> Window::Room(size_t wanted) {
    // At most size_ bytes are held, so after a slide at least size_ are free, and any wanted up to
    // size() fits.
    if (buffer_.size() - end_ < wanted) Slide();
    return std::span(buffer_).subspan(end_);
}

void Window::Slide() {
    // Only the last dictionary's worth can still be reached; it moves to the front.
    const size_t held = Reach();
    // memmove, not memcpy: when Room slides early, the held bytes and the front can overlap.
    std::memmove(buffer_.data(), buffer_.data() + end_ - held, held);
    end_ = held;
}

} // namespace kuv::ace
