#include "core/TempFileDeletion.h"

#include "platform/Files.h"

namespace core {

// Windows compares file names without case itself.
bool DeleteFileIgnoringCase(const std::string& directory, std::string_view name) {
    return !name.empty() && platform::DeleteFile(directory + std::string(name));
}

} // namespace core
