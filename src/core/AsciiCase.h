#pragma once

#include <cstddef>
#include <string_view>

namespace core {

// Whether two names are the same with A..Z and a..z taken as equal (the configuration's keys and
// the setup package's file names are ASCII).
inline bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

} // namespace core
