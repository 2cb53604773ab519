/*
 * Reads INI text held in memory. Load pulls at most MaxFileSize bytes of a file into an IniFile,
 * and each ReadString call walks that text from the top with Lines. SectionName picks out the
 * header lines, and Trimmed drops the blanks around section names, keys and values. No index is
 * built, so every lookup scans the text again.
 */
#include "core/IniFile.h"

#include "core/AsciiCase.h"

#include <fstream>
#include <optional>

namespace core {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Walks the text line by line; a line ends at CR LF, LF or CR.
class Lines {
public:
    explicit Lines(std::string_view text) : rest_(text) {}
    std::optional<std::string_view> Next() {
        if (rest_.empty()) return std::nullopt;
        // The first CR or LF ends the line; if there is neither, the rest of the text is the last
        // line, with no break after it.
        std::size_t end = rest_.find_first_of("\r\n");
        std::string_view line = rest_.substr(0, end);
        if (end == std::string_view::npos) {
            rest_ = {};
        } else {
            // A CR followed by LF counts as one break, so "a\r\nb" yields "a" and "b" with no
            // empty line between them; a text that ends in a break yields no empty last line.
            bool crlf = rest_[end] == '\r' && end + 1 < rest_.size() && rest_[end + 1] == '\n';
            rest_.remove_prefix(end + (crlf ? 2 : 1));
        }
        return line;
    }

private:
    std::string_view rest_;
};

// The name of a section line ("[name]", blanks allowed around it), or nothing for other lines.
std::optional<std::string_view> SectionName(std::string_view line) {
    line = Trimmed(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    // "[ab" has no ']' and so is not a section line; text after ']' is ignored, and "[]" gives an
    // empty name.
    std::size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trimmed(line.substr(1, close - 1));
}

} // namespace

IniFile IniFile::Load(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return IniFile(std::string());
    std::string text(MaxFileSize, '\0');
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    // gcount is the number of bytes actually read, so a shorter file shrinks the buffer and a
    // longer one is cut at MaxFileSize bytes.
    text.resize(static_cast<std::size_t>(file.gcount()));
    return IniFile(std::move(text));
}

std::string IniFile::ReadString(std::string_view section, std::string_view key, std::string_view fallback) const {
    section = Trimmed(section);
    key = Trimmed(key);
    Lines lines(text_);
    bool inSection = false;
    while (auto line = lines.Next()) {
        if (auto name = SectionName(*line)) {
            // Only the first section of that name counts.
            if (inSection) break;
            inSection = SameIgnoringAsciiCase(*name, section);
            continue;
        }
        if (!inSection) continue;
        std::size_t equals = line->find('=');
        // A line without '=' is skipped even inside the section.
        if (equals == std::string_view::npos || !SameIgnoringAsciiCase(Trimmed(line->substr(0, equals)), key))
            continue;
        std::string_view value = Trimmed(line->substr(equals + 1));
        return std::string(value.substr(0, MaxValueLength));
    }
    return std::string(fallback.substr(0, MaxValueLength));
}

} // namespace core
