#include "platform/Resources.h"

#include "platform/ResourceEntry.h"

// Bounds of the section kuv_resources, supplied by the linker. Weak, because an executable with no
// embedded resource has no such section.
extern "C" {
extern const KuvResourceEntry __start_kuv_resources[] __attribute__((weak));
extern const KuvResourceEntry __stop_kuv_resources[] __attribute__((weak));
}

namespace platform {

std::optional<std::span<const std::byte>> FindResource(std::string_view type, std::string_view name) {
    if (__start_kuv_resources == nullptr || __stop_kuv_resources == nullptr) return std::nullopt;
    for (const KuvResourceEntry* entry = __start_kuv_resources; entry < __stop_kuv_resources; ++entry) {
        if (type == entry->type && name == entry->name) {
            auto size = static_cast<std::size_t>(entry->end - entry->begin);
            return std::span<const std::byte>(reinterpret_cast<const std::byte*>(entry->begin), size);
        }
    }
    return std::nullopt;
}

} // namespace platform
