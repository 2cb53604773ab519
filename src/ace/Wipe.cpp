#include "ace/Wipe.h"

#include <string.h>

namespace kuv::ace {

void Wipe(std::span<std::byte> bytes) {
    ::explicit_bzero(bytes.data(), bytes.size());
}

void Wipe(std::string& text) {
    // The whole capacity: a string that shrank still holds the old characters beyond its size.
    text.resize(text.capacity());
    ::explicit_bzero(text.data(), text.size());
    text.clear();
}

} // namespace kuv::ace
