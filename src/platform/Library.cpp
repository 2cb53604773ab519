/*
 * Library owns its handle alone. A move hands the handle over and nulls the source, and
 * move-assignment first unloads whatever it held.
 */
#include "platform/Library.h"

#include <utility>

namespace platform {

Library::Library(Library&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}

Library& Library::operator=(Library&& other) noexcept {
    if (this != &other) {
        Unload();
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

Library::~Library() { Unload(); }

} // namespace platform
