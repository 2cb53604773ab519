/*
 * Checks an entry name and converts it to its stored form with backslash separators.
 */
#include "ace-write/StoredName.h"

#include "ace/HeaderWriter.h"

#include <algorithm>
#include <string_view>

namespace kuv::ace {

Result StoredName(const std::string& name, std::string& stored) {
    auto refuse = [&](const char* why) {
        return Result::Error(ErrorCode::BadUsage, "entry name \"" + name + "\" " + why);
    };
    if (name.empty()) return refuse("is empty");
    // The limit counts bytes, not characters.
    if (name.size() > MaxNameBytes) return refuse("is too long");
    if (name.find('\0') != std::string::npos) return refuse("contains a NUL byte");
    if (name.find(':') != std::string::npos) return refuse("contains a drive or stream separator");
    stored = name;
    std::replace(stored.begin(), stored.end(), '/', '\\');
    // Each component between backslashes is checked. Leading, trailing or doubled separators yield
    // an empty component: "a//b" becomes "a\\\\b", whose second component is empty.
    size_t start = 0;
    for (;;) {
        const size_t end = std::min(stored.find('\\', start), stored.size());
        const std::string_view component(stored.data() + start, end - start);
        if (component.empty()) return refuse("has an empty component or a leading separator");
        if (component == "." || component == "..") return refuse("has a . or .. component");
        if (end == stored.size()) break;
        start = end + 1;
    }
    return Result::Success();
}

} // namespace kuv::ace
