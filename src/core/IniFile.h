#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// A configuration file in INI form, read by the rules of the classic private-profile reader:
// section and key names match without regard to case, blanks around names and values are dropped,
// a value is cut at MaxValueLength characters, and anything missing yields the caller's default.
// Lines may end in CR LF, LF or CR; the last line needs no end. The first matching section and,
// within it, the first matching key win.
class IniFile {
public:
    static constexpr std::size_t MaxValueLength = 2047;
    // Only this much of a file is read; a configuration is a few lines.
    static constexpr std::size_t MaxFileSize = 1 << 20;

    explicit IniFile(std::string text) : text_(std::move(text)) {}
    // The file at path; an unreadable or missing file reads as empty, so every value is the default.
    static IniFile Load(const std::string& path);

    std::string ReadString(std::string_view section, std::string_view key, std::string_view fallback) const;

private:
    std::string text_;
};

} // namespace core
