/*
 * Finds a form class's stored description: first in a process-wide map filled at run time, then
 * among the linked resources of type "FORM".
 */
#include "toolkit/base/FormDescriptions.h"

#include <map>

#include "platform/Resources.h"

namespace toolkit {
namespace {

std::map<std::string, std::string>& Registered() {
    static std::map<std::string, std::string> descriptions;
    return descriptions;
}

} // namespace

void RegisterFormDescription(const std::string& className, std::string text) {
    // Registering a name again replaces its description.
    Registered()[className] = std::move(text);
}

std::optional<std::string_view> FindFormDescription(const std::string& className) {
    // The view points into the map's string, so it stays valid only until that class name is
    // registered again.
    if (auto it = Registered().find(className); it != Registered().end()) return std::string_view(it->second);
    if (auto bytes = platform::FindResource("FORM", className))
        return std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return std::nullopt;
}

} // namespace toolkit
