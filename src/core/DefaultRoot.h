#pragma once

#include <string>

namespace core {

// The folder the proposed install directory lies in, ending in a separator: "C:\Games\" on
// Windows; elsewhere "Games/" in the user's home ($HOME, else the account's home directory, else
// the root). The directory field shows it followed by the configured Install_Directory.
std::string DefaultRoot();

} // namespace core
