#include "platform/Resources.h"

#include "platform/win32/WideText.h"
#include "platform/win32/WindowsApi.h"

namespace platform {

// Real resources of the executable, as a resource script names them ("UNACE ENGINE path").
std::optional<std::span<const std::byte>> FindResource(std::string_view type, std::string_view name) {
    HMODULE program = ::GetModuleHandleW(nullptr);
    HRSRC found = ::FindResourceW(program, Widen(name).c_str(), Widen(type).c_str());
    if (found == nullptr) return std::nullopt;
    HGLOBAL loaded = ::LoadResource(program, found);
    const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    if (bytes == nullptr) return std::nullopt;
    return std::span<const std::byte>(static_cast<const std::byte*>(bytes), ::SizeofResource(program, found));
}

} // namespace platform
