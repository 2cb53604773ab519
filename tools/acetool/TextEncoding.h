#pragma once
// Names and comments in archives are bytes in the writer's code page: UTF-8 from our own writer
// and other Unix ones, an OEM code page (mostly 437) from DOS and Windows.

#include <string>
#include <string_view>

namespace kuv::acetool {

// `text` itself when it is valid UTF-8, otherwise read as code page 437, which maps every byte
// (libc's code page module ships with every Debian system).
std::string ToUtf8(std::string_view text);

} // namespace kuv::acetool
