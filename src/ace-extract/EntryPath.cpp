#include "ace-extract/EntryPath.h"

#include <cctype>

namespace kuv::ace {

Result ResolveEntryPath(std::string_view name, std::vector<std::string>& components) {
    components.clear();
    name = name.substr(0, name.find('\0'));
    const std::string_view original = name;
    if (name.size() >= 2 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':')
        name.remove_prefix(2);
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find_first_of("\\/", start);
        if (end == std::string_view::npos) end = name.size();
        const std::string_view component = name.substr(start, end - start);
        start = end + 1;
        if (component.empty() || component == ".") continue;
        if (component == "..") {
            if (components.empty())
                return Result::Error(ErrorCode::UnsafePath, "refused " + std::string(original) +
                                                                ": it leads outside the destination");
            components.pop_back();
            continue;
        }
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
