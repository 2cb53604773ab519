/*
 * Copies one resource carried by the executable into a fresh temporary file in tempDir. The
 * resource is looked up first, so a missing resource creates no file at all.
 */
#include "core/ResourceStaging.h"

#include "platform/Files.h"
#include "platform/Resources.h"
#include "platform/TempFile.h"

#include <stdexcept>

namespace core {

std::string StageResource(const std::string& tempDir, std::string_view prefix, std::string_view type,
                          std::string_view name) {
    auto bytes = platform::FindResource(type, name);
    if (!bytes) throw std::runtime_error("Resource " + std::string(name) + " of type " + std::string(type) + " not found");
    std::string path = platform::CreateTempFile(tempDir, prefix);
    platform::WriteWholeFile(path, *bytes);
    return path;
}

} // namespace core
