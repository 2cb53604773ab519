#pragma once
// Our paths and texts are UTF-8; the Windows API takes UTF-16. Conversions at that boundary, and
// the system's own text for an error code.

#include <string>
#include <string_view>

namespace platform {

std::wstring Widen(std::string_view utf8);
std::string Narrow(std::wstring_view wide);

// The system's message for a GetLastError code, without its line break.
std::string SystemMessage(unsigned long error);

} // namespace platform
