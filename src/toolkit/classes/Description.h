#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/classes/DescriptionValue.h"

namespace toolkit {

// A stored window description as text, parsed but not yet applied to objects:
//
//   description := object
//   object      := "object" Name ":" ClassName { property } { object } "end"
//   property    := Name { "." Name } "=" value
//   value       := integer | string | identifier | set | list | hexblock
//   integer     := [ "-" ] digits | "$" hexdigits
//   string      := piece { piece }       piece := "'" { char | "''" } "'" | "#" digits
//   set         := "[" [ identifier { "," identifier } ] "]"
//   list        := "(" { string } ")"
//   hexblock    := "{" { hexdigit hexdigit | blank } "}"
//
// Blanks and line breaks separate tokens. The text written by FormatDescription reads back to the
// same tree, and formatting that tree again gives the same bytes.
struct TDescriptionProperty {
    std::string Name; // dotted for nested objects: "Font.Name", "Glyph.Data"
    TDescriptionValue Value;

    bool operator==(const TDescriptionProperty&) const = default;
};

struct TDescriptionObject {
    std::string Name;
    std::string ClassName;
    std::vector<TDescriptionProperty> Properties;
    std::vector<TDescriptionObject> Children;

    bool operator==(const TDescriptionObject&) const = default;
};

// Raises EDescriptionError naming the line of the first fault.
TDescriptionObject ParseDescription(std::string_view text);
std::string FormatDescription(const TDescriptionObject& root);

// The limits the parser enforces on untrusted text.
inline constexpr std::size_t MaxDescriptionBytes = std::size_t{64} << 20;
inline constexpr int MaxDescriptionDepth = 64;

} // namespace toolkit
