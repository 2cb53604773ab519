#include "ace/Wipe.h"

namespace kuv::ace {

void Wipe(std::string& text) {
    // The whole capacity: a string that shrank still holds the old characters beyond its size.
    text.resize(text.capacity());
    Wipe(std::as_writable_bytes(std::span(text.data(), text.size())));
    text.clear();
}

} // namespace kuv::ace
