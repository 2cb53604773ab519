#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

// Stored window descriptions by form class name. The build links each description in as the
// resource of type "FORM" named after its class (kuv_embed_form); descriptions registered here at
// run time come first (tests, tools).
void RegisterFormDescription(const std::string& className, std::string text);
std::optional<std::string_view> FindFormDescription(const std::string& className);

} // namespace toolkit
