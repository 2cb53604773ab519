#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

// The bytes linked into the running executable under a resource type and name (CMake:
// kuv_embed_resource). Type and name are compared exactly (on Windows, as the system compares
// resource names: without case). Empty when no such resource exists.
std::optional<std::span<const std::byte>> FindResource(std::string_view type, std::string_view name);

} // namespace platform
