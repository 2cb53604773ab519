#include "ace/Wipe.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <string.h>
#endif

namespace kuv::ace {

namespace {

// A clearing the compiler may not remove as a dead store.
void Clear(void* bytes, std::size_t count) {
#ifdef _WIN32
    ::SecureZeroMemory(bytes, count);
#else
    ::explicit_bzero(bytes, count);
#endif
}

} // namespace

void Wipe(std::span<std::byte> bytes) { Clear(bytes.data(), bytes.size()); }

void Wipe(std::string& text) {
    // The whole capacity: a string that shrank still holds the old characters beyond its size.
    text.resize(text.capacity());
    Clear(text.data(), text.size());
    text.clear();
}

} // namespace kuv::ace
