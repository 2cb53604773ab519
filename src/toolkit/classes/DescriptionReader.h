#pragma once
#include <string_view>

namespace toolkit {

class TComponent;
struct TDescriptionObject;

// Applies a stored description to `root`, whose class must be the one the description names:
// creates the nested components (owned by root, nested as parents), sets published properties
// (dotted names walk into nested objects), hands other names to DefineProperties, binds events to
// root's published methods and root's fields to the new components, then calls Loaded on every
// component read. A fault raises EDescriptionError naming the component and property; components created
// before the fault stay owned by root.
void ReadDescription(TComponent& root, const TDescriptionObject& description);
void ReadDescription(TComponent& root, std::string_view text);

} // namespace toolkit
