#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace toolkit {

// One property value of a stored window description, as written in the text.
struct TDescriptionValue {
    enum class Kind { Integer, String, Identifier, Set, Binary, List };

    Kind kind = Kind::Integer;
    std::int64_t integer = 0;
    std::string text;               // String and Identifier
    std::vector<std::string> items; // Set (identifiers) and List (strings)
    std::vector<std::uint8_t> bytes;

    static TDescriptionValue Integer(std::int64_t value);
    static TDescriptionValue String(std::string value);
    static TDescriptionValue Identifier(std::string value);
    static TDescriptionValue Set(std::vector<std::string> names);
    static TDescriptionValue List(std::vector<std::string> lines);
    static TDescriptionValue Binary(std::vector<std::uint8_t> data);

    bool operator==(const TDescriptionValue&) const = default;
    // The kind in words, for error texts.
    static const char* KindName(Kind kind);
};

} // namespace toolkit
