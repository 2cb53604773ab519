/*
 * Reads and writes the text form of stored window descriptions: nested "object Name: Class ...
 * end" blocks whose "Name = value" lines come before any nested objects. ParseDescription runs a
 * recursive-descent TParser once over the text, tracking position and line so that the first error
 * throws EDescriptionError naming its line. FormatDescription walks a TDescriptionObject tree and
 * writes the same grammar back, indenting two spaces per level.
 */
#include "toolkit/classes/Description.h"

#include <cstdint>
#include <limits>

#include "toolkit/classes/Exception.h"

namespace toolkit {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool IsIdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || (c >= '0' && c <= '9'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Returns -1 for any non-hex character, including the '\0' that Peek gives at the end; callers
// test for a negative result.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

class TParser {
public:
    explicit TParser(std::string_view text) : FText(text) {}

    // The size limit is checked before any parsing; after the single root object, only blanks may
    // remain.
    TDescriptionObject ParseRoot() {
        if (FText.size() > MaxDescriptionBytes) Fail("description too large");
        TDescriptionObject root = ParseObject(1);
        SkipBlanks();
        if (FPos != FText.size()) Fail("text after the final end");
        return root;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw EDescriptionError("Invalid window description, line " + std::to_string(FLine) + ": " + what);
    }

    bool AtEnd() const { return FPos >= FText.size(); }
    char Peek() const { return AtEnd() ? '\0' : FText[FPos]; }
    // Callers check AtEnd first; counting line feeds here keeps FLine right for every error
    // message.
    char Take() {
        const char c = FText[FPos++];
        if (c == '\n') ++FLine;
        return c;
    }
    void SkipBlanks() {
        while (!AtEnd() && IsBlank(Peek())) Take();
    }
    void Expect(char c) {
        SkipBlanks();
        if (Peek() != c || AtEnd()) Fail(std::string("expected '") + c + "'");
        Take();
    }

    std::string Identifier() {
        SkipBlanks();
        if (AtEnd() || !IsIdentStart(Peek())) Fail("expected a name");
        const std::size_t start = FPos;
        while (!AtEnd() && IsIdentChar(Peek())) Take();
        return std::string(FText.substr(start, FPos - start));
    }

    // The root is depth 1 and each nested object adds one, so MaxDescriptionDepth counts the root.
    TDescriptionObject ParseObject(int depth) {
        if (depth > MaxDescriptionDepth) Fail("objects nested too deeply");
        if (Identifier() != "object") Fail("expected 'object'");
        TDescriptionObject object;
        object.Name = Identifier();
        Expect(':');
        object.ClassName = Identifier();
        for (;;) {
            SkipBlanks();
            if (AtEnd()) Fail("missing 'end' of object " + object.Name);
            // Identifier consumes the word, so for a nested object the parser rewinds to the mark
            // and lets the recursive call read 'object' itself.
            const std::size_t mark = FPos;
            const int markLine = FLine;
            const std::string word = Identifier();
            if (word == "end") return object;
            if (word == "object") {
                FPos = mark;
                FLine = markLine;
                object.Children.push_back(ParseObject(depth + 1));
                continue;
            }
            // Properties must come before nested objects, which is the order AppendObject writes
            // them in.
            if (!object.Children.empty()) Fail("property " + word + " after a nested object");
            std::string name = word;
            // Handles dotted names such as Font.Name: the '.' must directly follow the previous
            // part, and the next part must start right after it, with no blanks in either place.
            while (Peek() == '.') {
                Take();
                name += '.';
                if (AtEnd() || !IsIdentStart(Peek())) Fail("expected a name after '.'");
                name += Identifier();
            }
            Expect('=');
            object.Properties.push_back({std::move(name), ParseValue()});
        }
    }

    TDescriptionValue ParseValue() {
        SkipBlanks();
        const char c = Peek();
        if (AtEnd()) Fail("expected a value");
        // The first character picks the kind: a sign, '$' or digit means an integer, a quote or
        // '#' a string, a bracket one of the compound forms, and a letter an identifier.
        if (c == '-' || c == '$' || IsDigit(c)) return TDescriptionValue::Integer(ParseInteger());
        if (c == '\'' || c == '#') return TDescriptionValue::String(ParseString());
        if (c == '[') return ParseSet();
        if (c == '(') return ParseList();
        if (c == '{') return ParseBinary();
        if (IsIdentStart(c)) return TDescriptionValue::Identifier(Identifier());
        Fail("expected a value");
    }

    std::int64_t ParseInteger() {
        bool negative = false;
        if (Peek() == '-') {
            Take();
            negative = true;
        }
        const bool hex = Peek() == '$';
        if (hex) Take();
        const std::uint64_t base = hex ? 16 : 10;
        const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        std::uint64_t value = 0;
        int digits = 0;
        for (;; ++digits) {
            const int d = hex ? HexDigit(Peek()) : (IsDigit(Peek()) ? Peek() - '0' : -1);
            if (AtEnd() || d < 0) break;
            Take();
            // The check runs before multiplying, so value never overflows. In base 10, value
            // 922337203685477580 with digit 7 gives 9223372036854775807, the int64 maximum. Digit
            // 8 fails, because (max - 8) / 10 is 922337203685477579.
            if (value > (limit - static_cast<std::uint64_t>(d)) / base) Fail("number too large");
            value = value * base + static_cast<std::uint64_t>(d);
        }
        if (digits == 0) Fail("expected digits");
        // A number running straight into a name character, such as 12px or $1G, is rejected rather
        // than split.
        if (!AtEnd() && IsIdentChar(Peek())) Fail("unexpected character in a number");
        const auto signedValue = static_cast<std::int64_t>(value);
        // The magnitude never exceeds the int64 maximum, so results lie within
        // ±9223372036854775807.
        return negative ? -signedValue : signedValue;
    }

    // Joins quoted runs and #code characters written with nothing between them, so 'a'#9'b' reads
    // as a, tab, b. A doubled quote inside a run stands for one quote, as in 'it''s'.
    std::string ParseString() {
        std::string text;
        for (;;) {
            if (Peek() == '\'' && !AtEnd()) {
                Take();
                for (;;) {
                    if (AtEnd()) Fail("unterminated string");
                    if (Peek() == '\n') Fail("line break inside a string");
                    const char c = Take();
                    if (c == '\'') {
                        if (Peek() != '\'' || AtEnd()) break;
                        Take();
                    }
                    text += c;
                }
            } else if (Peek() == '#' && !AtEnd()) {
                Take();
                int code = 0, digits = 0;
                while (!AtEnd() && IsDigit(Peek())) {
                    code = code * 10 + (Take() - '0');
                    // A code has at most three digits and at most the value 255: #256 fails on its
                    // third digit and #0065 on its fourth.
                    if (++digits > 3 || code > 255) Fail("character code out of range");
                }
                if (digits == 0) Fail("expected a character code after '#'");
                text += static_cast<char>(code);
            } else {
                return text;
            }
        }
    }

    // Only '[]' gives an empty set; a trailing comma, as in [a,], fails because another name is
    // required after it.
    TDescriptionValue ParseSet() {
        Take();
        std::vector<std::string> names;
        SkipBlanks();
        if (Peek() == ']' && !AtEnd()) {
            Take();
            return TDescriptionValue::Set({});
        }
        for (;;) {
            names.push_back(Identifier());
            SkipBlanks();
            if (AtEnd()) Fail("unterminated set");
            const char c = Take();
            if (c == ']') return TDescriptionValue::Set(std::move(names));
            if (c != ',') Fail("expected ',' or ']' in a set");
        }
    }

    TDescriptionValue ParseList() {
        Take();
        std::vector<std::string> lines;
        for (;;) {
            SkipBlanks();
            if (AtEnd()) Fail("unterminated list");
            if (Peek() == ')') {
                Take();
                return TDescriptionValue::List(std::move(lines));
            }
            if (Peek() != '\'' && Peek() != '#') Fail("expected a string in a list");
            lines.push_back(ParseString());
        }
    }

    TDescriptionValue ParseBinary() {
        Take();
        std::vector<std::uint8_t> bytes;
        for (;;) {
            SkipBlanks();
            if (AtEnd()) Fail("unterminated hex block");
            if (Peek() == '}') {
                Take();
                return TDescriptionValue::Binary(std::move(bytes));
            }
            // SkipBlanks runs only before a pair, so a blank between the two digits of a pair
            // fails, and so does an odd number of digits.
            const int high = HexDigit(Take());
            const int low = AtEnd() ? -1 : HexDigit(Take());
            if (high < 0 || low < 0) Fail("invalid hex digit");
            bytes.push_back(static_cast<std::uint8_t>(high << 4 | low));
        }
    }

    std::string_view FText;
    std::size_t FPos = 0;
    int FLine = 1;
};

// Printable ASCII 32 to 126 goes inside quote runs, with quotes doubled; any other byte is written
// as #code outside them. Text a, tab, b becomes 'a'#9'b', and empty text becomes ''.
void AppendString(std::string& out, const std::string& text) {
    if (text.empty()) {
        out += "''";
        return;
    }
    bool quoted = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 32 && byte < 127) {
            if (!quoted) out += '\'';
            quoted = true;
            out += c;
            if (c == '\'') out += '\'';
        } else {
            if (quoted) out += '\'';
            quoted = false;
            out += '#' + std::to_string(byte);
        }
    }
    if (quoted) out += '\'';
}

// indent is the property line's own indent; list items and binary lines go on new lines two spaces
// deeper, and the closing bracket follows the last item.
void AppendValue(std::string& out, const TDescriptionValue& value, const std::string& indent) {
    static const char* const hex = "0123456789ABCDEF";
    constexpr std::size_t bytesPerLine = 32;
    switch (value.kind) {
    case TDescriptionValue::Kind::Integer: out += std::to_string(value.integer); break;
    case TDescriptionValue::Kind::String: AppendString(out, value.text); break;
    case TDescriptionValue::Kind::Identifier: out += value.text; break;
    case TDescriptionValue::Kind::Set:
        out += '[';
        for (std::size_t i = 0; i < value.items.size(); ++i) out += (i ? ", " : "") + value.items[i];
        out += ']';
        break;
    case TDescriptionValue::Kind::List:
        out += '(';
        for (const auto& line : value.items) {
            out += '\n' + indent + "  ";
            AppendString(out, line);
        }
        out += ')';
        break;
    case TDescriptionValue::Kind::Binary:
        out += '{';
        for (std::size_t i = 0; i < value.bytes.size(); ++i) {
            // Writes thirty-two bytes per line in upper-case hex, so 40 bytes give one line of 32
            // and one of 8.
            if (i % bytesPerLine == 0) out += '\n' + indent + "  ";
            out += hex[value.bytes[i] >> 4];
            out += hex[value.bytes[i] & 15];
        }
        out += '}';
        break;
    }
}

void AppendObject(std::string& out, const TDescriptionObject& object, const std::string& indent) {
    // Properties are written before children, the only order ParseObject accepts.
    out += indent + "object " + object.Name + ": " + object.ClassName + '\n';
    const std::string inner = indent + "  ";
    for (const auto& property : object.Properties) {
        out += inner + property.Name + " = ";
        AppendValue(out, property.Value, inner);
        out += '\n';
    }
    for (const auto& child : object.Children) AppendObject(out, child, inner);
    out += indent + "end\n";
}

} // namespace

// The parser only views the text, so the text must stay alive until this call returns; the result
// owns its strings.
TDescriptionObject ParseDescription(std::string_view text) { return TParser(text).ParseRoot(); }

std::string FormatDescription(const TDescriptionObject& root) {
    std::string out;
    AppendObject(out, root, "");
    return out;
}

} // namespace toolkit
