/*
 * Resolves an untrusted entry name purely as text. ResolveEntryPath splits the name into
 * components and folds `.` and `..` on a stack, so a climb above the destination is refused. When
 * the caller's rule asks, it checks each component with IsPlainWindowsName. JoinPath turns the
 * result back into a `/` path for messages.
 */
#include "ace-extract/EntryPath.h"

#include <array>
#include <cctype>

namespace kuv::ace {

bool IsPlainWindowsName(std::string_view component) {
    // Trailing dots and spaces are checked on the whole component before the stem is taken, so
    // "a." and "b " fail here.
    if (component.empty() || component.back() == '.' || component.back() == ' ') return false;
    for (const char c : component)
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("<>:\"|?*").find(c) != std::string_view::npos)
            return false;
    // The device check uses the part before the first dot, with trailing spaces dropped and
    // uppercased: "nul.txt" gives "NUL" and "com1 .log" gives "COM1", and both are refused.
    std::string stem(component.substr(0, component.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    static constexpr std::array<std::string_view, 4> Devices = {"CON", "PRN", "AUX", "NUL"};
    for (const std::string_view device : Devices)
        if (stem == device) return false;
    const bool numbered = stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT"));
    // Only a four-letter stem ending in one digit 0-9 counts, so "COM10" and "LPTX" pass.
    return !(numbered && stem[3] >= '0' && stem[3] <= '9');
}

Result ResolveEntryPath(std::string_view name, std::vector<std::string>& components, NameRule rule) {
    components.clear();
    name = name.substr(0, name.find('\0'));
    // This is taken after the NUL cut but before the drive prefix is dropped, so messages show the
    // drive.
    const std::string_view original = name;
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
        name.remove_prefix(2);
    size_t start = 0;
    // The `<=` lets the last component, after the final separator, be handled; start then passes
    // the end by one and the loop stops.
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view component = name.substr(start, end - start);
        start = end + 1;
        // Empty components from leading, doubled or trailing separators are skipped. `.` and `..`
        // are handled before the Windows rule, so neither is refused as a trailing-dot name.
        if (component.empty() || component == ".") continue;
        if (component == "..") {
            // Example: "a/../../b" pushes a, pops it, then refuses the second `..`. On an error,
            // components keeps what was pushed so far.
            if (components.empty())
                return Result::Error(ErrorCode::UnsafePath, "refused " + std::string(original) +
                                                                ": it leads outside the destination");
            components.pop_back();
            continue;
        }
        if (rule == NameRule::PlainWindowsName && !IsPlainWindowsName(component))
            return Result::Error(ErrorCode::UnsafePath, "refused " + std::string(original) + ": " +
                                                            std::string(component) + " is not a plain Windows name");
        components.emplace_back(component);
    }
    return Result::Success();
}

std::string JoinPath(const std::vector<std::string>& components) {
    std::string path;
    for (const std::string& component : components) {
        if (!path.empty()) path += '/';
        path += component;
    }
    return path;
}

} // namespace kuv::ace
