#include "platform/Library.h"

#include "platform/win32/WideText.h"
#include "platform/win32/WindowsApi.h"

#include <utility>

namespace platform {

std::optional<Library> Library::Load(const std::string& path, std::string* error) {
    // The altered search order looks for the library's own dependencies beside it, not in the
    // folder of the program or the current directory.
    if (HMODULE handle = ::LoadLibraryExW(Widen(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH))
        return Library(handle);
    if (error != nullptr) *error = SystemMessage(::GetLastError());
    return std::nullopt;
}

void* Library::Resolve(const char* name) const {
    if (handle_ == nullptr) return nullptr;
    return reinterpret_cast<void*>(::GetProcAddress(static_cast<HMODULE>(handle_), name));
}

void Library::Unload() {
    if (handle_ != nullptr) ::FreeLibrary(static_cast<HMODULE>(std::exchange(handle_, nullptr)));
}

} // namespace platform
