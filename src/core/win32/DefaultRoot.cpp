#include "core/DefaultRoot.h"

namespace core {

// The installer's own default on Windows, whoever runs it.
std::string DefaultRoot() { return "C:\\Games\\"; }

} // namespace core
