/*
 * Named constructors for TDescriptionValue, each setting the kind and filling only the member that
 * kind uses while the rest keep their defaults, so two values built this way compare equal exactly
 * when their kind and that one member agree; KindName supplies the words used in error texts.
 */
#include "toolkit/classes/DescriptionValue.h"

namespace toolkit {

TDescriptionValue TDescriptionValue::Integer(std::int64_t value) {
    TDescriptionValue v;
    v.kind = Kind::Integer;
    v.integer = value;
    return v;
}

TDescriptionValue TDescriptionValue::String(std::string value) {
    TDescriptionValue v;
    v.kind = Kind::String;
    v.text = std::move(value);
    return v;
}

TDescriptionValue TDescriptionValue::Identifier(std::string value) {
    TDescriptionValue v;
    v.kind = Kind::Identifier;
    v.text = std::move(value);
    return v;
}

TDescriptionValue TDescriptionValue::Set(std::vector<std::string> names) {
    TDescriptionValue v;
    v.kind = Kind::Set;
    v.items = std::move(names);
    return v;
}

TDescriptionValue TDescriptionValue::List(std::vector<std::string> lines) {
    TDescriptionValue v;
    v.kind = Kind::List;
    v.items = std::move(lines);
    return v;
}

TDescriptionValue TDescriptionValue::Binary(std::vector<std::uint8_t> data) {
    TDescriptionValue v;
    v.kind = Kind::Binary;
    v.bytes = std::move(data);
    return v;
}

const char* TDescriptionValue::KindName(Kind kind) {
    switch (kind) {
    case Kind::Integer: return "a number";
    case Kind::String: return "a string";
    case Kind::Identifier: return "a name";
    case Kind::Set: return "a set";
    case Kind::Binary: return "a hex block";
    case Kind::List: return "a list of strings";
    }
    // Reached only for a Kind value outside the listed enumerators.
    return "a value";
}

} // namespace toolkit
