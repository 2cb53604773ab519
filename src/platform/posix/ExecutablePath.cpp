#include "platform/ExecutablePath.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace platform {

std::string ExecutablePath() {
    // readlink does not say whether it truncated, so grow until the result fits with room to spare.
    for (std::size_t capacity = 256; capacity <= 65536; capacity *= 2) {
        std::vector<char> buffer(capacity);
        ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) throw std::system_error(errno, std::generic_category(), "cannot read /proc/self/exe");
        if (static_cast<std::size_t>(length) < buffer.size()) return std::string(buffer.data(), length);
    }
    throw std::system_error(ENAMETOOLONG, std::generic_category(), "executable path too long");
}

std::string ExecutableDirectory() {
    std::string path = ExecutablePath();
    return path.substr(0, path.rfind('/') + 1);
}

} // namespace platform
