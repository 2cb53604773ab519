#pragma once
#include <string>

namespace toolkit {

class TClassInfo;

// The classes that stored descriptions may name. Each module registers its component classes once
// at start (RegisterToolkitClasses, and the widgets' and layers' own functions).
void RegisterClass(const TClassInfo& info);
// Null when no class of that name was registered.
const TClassInfo* FindClass(const std::string& name);

} // namespace toolkit
