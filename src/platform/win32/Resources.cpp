#include "platform/Resources.h"

#include "platform/win32/WideText.h"
#include "platform/win32/WindowsApi.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

namespace {

std::optional<std::span<const std::byte>> Load(HMODULE program, HRSRC found) {
    HGLOBAL loaded = found != nullptr ? ::LoadResource(program, found) : nullptr;
    const void* bytes = loaded != nullptr ? ::LockResource(loaded) : nullptr;
    if (bytes == nullptr) return std::nullopt;
    return std::span<const std::byte>(static_cast<const std::byte*>(bytes), ::SizeofResource(program, found));
}

void Put(std::vector<std::byte>& out, std::size_t at, const void* bytes, std::size_t count) {
    std::memcpy(out.data() + at, bytes, count);
}

// An icon is a real icon resource, so that the shell shows it for the program: its group lists the
// images, each stored as a resource of its own. The .ico file it was made from is put back
// together (header, 16-byte directory entries, images) and kept for the life of the process.
std::optional<std::span<const std::byte>> FindIconFile(HMODULE program, const std::wstring& name) {
    static std::mutex mutex;
    static std::map<std::wstring, std::vector<std::byte>> files;
    const std::lock_guard lock(mutex);
    if (auto known = files.find(name); known != files.end()) return std::span<const std::byte>(known->second);

    const auto group = Load(program, ::FindResourceW(program, name.c_str(), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */));
    constexpr std::size_t HeaderBytes = 6, GroupEntryBytes = 14, FileEntryBytes = 16;
    if (!group || group->size() < HeaderBytes) return std::nullopt;
    uint16_t count = 0;
    std::memcpy(&count, group->data() + 4, 2);
    if (group->size() < HeaderBytes + count * GroupEntryBytes) return std::nullopt;

    std::vector<std::byte> file(HeaderBytes + count * FileEntryBytes);
    Put(file, 0, group->data(), HeaderBytes);
    for (uint16_t i = 0; i < count; ++i) {
        const std::byte* entry = group->data() + HeaderBytes + i * GroupEntryBytes;
        uint16_t id = 0;
        std::memcpy(&id, entry + 12, 2);
        const auto image = Load(program, ::FindResourceW(program, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(3) /* RT_ICON */));
        if (!image) return std::nullopt;
        const auto size = static_cast<uint32_t>(image->size());
        const auto offset = static_cast<uint32_t>(file.size());
        const std::size_t at = HeaderBytes + i * FileEntryBytes;
        Put(file, at, entry, 8); // size, colours, planes, bits per pixel
        Put(file, at + 8, &size, 4);
        Put(file, at + 12, &offset, 4);
        file.insert(file.end(), image->begin(), image->end());
    }
    return std::span<const std::byte>(files.emplace(name, std::move(file)).first->second);
}

} // namespace

// Real resources of the executable, as a resource script names them ("UNACE ENGINE file").
std::optional<std::span<const std::byte>> FindResource(std::string_view type, std::string_view name) {
    HMODULE program = ::GetModuleHandleW(nullptr);
    if (type == "ICON") return FindIconFile(program, Widen(name));
    return Load(program, ::FindResourceW(program, Widen(name).c_str(), Widen(type).c_str()));
}

} // namespace platform
