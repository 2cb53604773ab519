/*
 * Returns the running program's full path as UTF-8, and its folder with the trailing separator
 * kept.
 */
#include "platform/ExecutablePath.h"

#include "platform/win32/WideText.h"
#include "platform/win32/WindowsApi.h"

#include <system_error>

namespace platform {

std::string ExecutablePath() {
    // GetModuleFileNameW truncates silently at the buffer's size, so grow until the name fits.
    for (DWORD capacity = 260; capacity <= 32768; capacity *= 2) {
        std::wstring buffer(capacity, L'\0');
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), capacity);
        if (length == 0)
            throw std::system_error(static_cast<int>(::GetLastError()), std::system_category(),
                                    "cannot read the program's path");
        // A result equal to the capacity means the name was cut short. For example, a
        // 300-character path at capacity 260 returns 260, and the next pass tries again with 520.
        if (length < capacity) return Narrow({buffer.data(), length});
    }
    throw std::system_error(ERROR_FILENAME_EXCED_RANGE, std::system_category(), "executable path too long");
}

std::string ExecutableDirectory() {
    std::string path = ExecutablePath();
    // Both kinds of separator are searched for. If there is none, npos + 1 wraps to 0 and the
    // result is empty.
    return path.substr(0, path.find_last_of("\\/") + 1);
}

} // namespace platform
