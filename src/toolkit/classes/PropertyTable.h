/*
 * Builds a class's published property entries from typed getters and setters, appending each to
 * the TClassInfo it wraps; every method returns the table so calls chain, and StoredIf changes the
 * entry added just before it. Integer, Boolean, String, Enum, Set and Color all funnel through
 * Value, which stores a getter producing a TDescriptionValue, a setter that checks the stored kind
 * before calling the real setter, and an optional default that writing compares against. Object,
 * Event and Field entries are built directly: Object exposes a nested object for dotted names,
 * Event binds by method name through the root, and Field receives the child the reader creates.
 */
#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/classes/ClassInfo.h"
#include "toolkit/classes/ColorIdents.h"
#include "toolkit/classes/Component.h"
#include "toolkit/classes/Event.h"
#include "toolkit/classes/Exception.h"

namespace toolkit {

// Fills a class's published properties from its getters and setters, e.g.
//   TPropertyTable<TPanel>(info).Integer("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth, 1)
//                               .Event("OnClick", &TPanel::OnClick);
// Each typed entry checks the kind of a stored value before it reaches the setter.
template <class T>
class TPropertyTable {
public:
    explicit TPropertyTable(TClassInfo& info) : FInfo(info) {}

    template <class G, class S>
    TPropertyTable& Integer(const std::string& name, G get, S set, std::optional<std::int32_t> def = {}) {
        // Stored numbers pass through ToInt32, so one outside the 32-bit range raises instead of
        // being truncated.
        return Value(
            name, [get](const T& o) { return TDescriptionValue::Integer(std::invoke(get, o)); },
            [set, name](T& o, const TDescriptionValue& v) { std::invoke(set, o, ToInt32(name, v)); },
            def ? std::optional(TDescriptionValue::Integer(*def)) : std::nullopt);
    }

    template <class G, class S>
    TPropertyTable& Boolean(const std::string& name, G get, S set, std::optional<bool> def = {}) {
        return Value(
            name, [get](const T& o) { return BoolValue(std::invoke(get, o)); },
            [set, name](T& o, const TDescriptionValue& v) {
                // Only the exact identifiers True and False are accepted; true, 1 or a string
                // raise.
                if (v.kind == TDescriptionValue::Kind::Identifier && (v.text == "True" || v.text == "False"))
                    std::invoke(set, o, v.text == "True");
                else
                    throw EPropertyError("Property " + name + " expects True or False");
            },
            def ? std::optional(BoolValue(*def)) : std::nullopt);
    }

    template <class G, class S>
    TPropertyTable& String(const std::string& name, G get, S set, std::optional<std::string> def = {}) {
        return Value(
            name, [get](const T& o) { return TDescriptionValue::String(std::string(std::invoke(get, o))); },
            [set, name](T& o, const TDescriptionValue& v) {
                Expect(name, v, TDescriptionValue::Kind::String);
                std::invoke(set, o, v.text);
            },
            def ? std::optional(TDescriptionValue::String(*def)) : std::nullopt);
    }

    // An enumeration stored by the names of its values, in ordinal order.
    template <class E, class G, class S>
    TPropertyTable& Enum(const std::string& name, std::vector<std::string> names, G get, S set,
                         std::optional<E> def = {}) {
        // Names are indexed by the enum's underlying value, so values must run 0, 1, 2 in the
        // order of names; a value past the list is written as its number, e.g. 7, which reads back
        // as an invalid value.
        auto nameOf = [names](E value) {
            const auto index = static_cast<std::size_t>(value);
            return TDescriptionValue::Identifier(index < names.size() ? names[index] : std::to_string(index));
        };
        return Value(
            name, [get, nameOf](const T& o) { return nameOf(static_cast<E>(std::invoke(get, o))); },
            [set, name, names](T& o, const TDescriptionValue& v) {
                Expect(name, v, TDescriptionValue::Kind::Identifier);
                for (std::size_t i = 0; i < names.size(); ++i)
                    if (names[i] == v.text) return std::invoke(set, o, static_cast<E>(i));
                throw EPropertyError("Invalid value " + v.text + " for property " + name);
            },
            def ? std::optional(nameOf(*def)) : std::nullopt);
    }

    // A set of up to 32 named members, kept as bits (bit i = names[i]).
    template <class G, class S>
    TPropertyTable& Set(const std::string& name, std::vector<std::string> names, G get, S set,
                        std::optional<std::uint32_t> def = {}) {
        auto toValue = [names](std::uint32_t bits) {
            std::vector<std::string> members;
            // Only the first 32 names can be written and unnamed bits are dropped, e.g. bits 5
            // with names A, B, C gives [A, C].
            for (std::size_t i = 0; i < names.size() && i < 32; ++i)
                if (bits & (1u << i)) members.push_back(names[i]);
            return TDescriptionValue::Set(std::move(members));
        };
        return Value(
            name, [get, toValue](const T& o) { return toValue(static_cast<std::uint32_t>(std::invoke(get, o))); },
            [set, name, names](T& o, const TDescriptionValue& v) {
                Expect(name, v, TDescriptionValue::Kind::Set);
                std::uint32_t bits = 0;
                for (const auto& member : v.items) {
                    std::size_t i = 0;
                    while (i < names.size() && names[i] != member) ++i;
                    // Unknown members and names past the 32nd both raise; a repeated member just
                    // sets the same bit again.
                    if (i == names.size() || i >= 32)
                        throw EPropertyError("Invalid member " + member + " for property " + name);
                    bits |= 1u << i;
                }
                // An empty set [] stores 0.
                std::invoke(set, o, bits);
            },
            def ? std::optional(toValue(*def)) : std::nullopt);
    }

    // A colour, stored by its name (clBtnFace) when it has one, else as a number.
    template <class G, class S>
    TPropertyTable& Color(const std::string& name, G get, S set, std::optional<TColor> def = {}) {
        return Value(
            name, [get](const T& o) { return ColorValue(std::invoke(get, o)); },
            [set, name](T& o, const TDescriptionValue& v) {
                // Identifiers must be known colour names; every other kind goes to ToInt32, which
                // takes numbers only, e.g. $0000FF reads as 255.
                if (v.kind == TDescriptionValue::Kind::Identifier) {
                    auto color = IdentToColor(v.text);
                    if (!color) throw EPropertyError("Invalid colour " + v.text + " for property " + name);
                    return std::invoke(set, o, *color);
                }
                std::invoke(set, o, static_cast<TColor>(ToInt32(name, v)));
            },
            def ? std::optional(ColorValue(*def)) : std::nullopt);
    }

    // A nested persistent object owned by the object (Font, Picture, Glyph, Lines).
    template <class G>
    TPropertyTable& Object(const std::string& name, G get) {
        TPropInfo info;
        info.Name = name;
        info.PropKind = TPropInfo::Kind::Object;
        // The getter gets a mutable object so it can hand out the nested object for both reading
        // and writing.
        info.GetObject = [get](TObject& o) -> TPersistent* { return std::invoke(get, static_cast<T&>(o)); };
        FInfo.Add(std::move(info));
        return *this;
    }

    // An event bound by name to a method the root component published.
    template <class... Args>
    TPropertyTable& Event(const std::string& name, TEvent<Args...> T::*member) {
        TPropInfo info;
        info.Name = name;
        info.PropKind = TPropInfo::Kind::Event;
        info.Get = [member](const TObject& o) {
            const auto& event = static_cast<const T&>(o).*member;
            // An unassigned event, and an assigned handler with no method name, both read as an
            // empty identifier, which writing skips.
            return event ? TDescriptionValue::Identifier(event.MethodName) : TDescriptionValue::Identifier("");
        };
        info.Set = [member, name](TObject& o, const TDescriptionValue& v, TComponent* root) {
            Expect(name, v, TDescriptionValue::Kind::Identifier);
            // Binding needs the root to find the method, so setting an event with no root raises.
            if (!root) throw EPropertyError("Event " + name + " has no form to bind to");
            // The identifier is kept as MethodName, so writing puts the same name back.
            static_cast<T&>(o).*member = TEvent<Args...>(root->template FindMethod<Args...>(v.text), v.text);
        };
        FInfo.Add(std::move(info));
        return *this;
    }

    // The form's reference to the component of this name, set when that component is read.
    template <class C>
    TPropertyTable& Field(const std::string& name, C* T::*member) {
        TPropInfo info;
        info.Name = name;
        info.PropKind = TPropInfo::Kind::Field;
        // For fields the third argument is the newly created child, not the root, and the value is
        // ignored.
        info.Set = [member, name](TObject& o, const TDescriptionValue&, TComponent* component) {
            auto* typed = dynamic_cast<C*>(component);
            // Raised when the child's class is neither C nor derived from it.
            if (!typed) throw EPropertyError("Component " + name + " has the wrong class");
            static_cast<T&>(o).*member = typed;
        };
        FInfo.Add(std::move(info));
        return *this;
    }

    // The property added last is written only while `stored(object)` holds (Color only without
    // ParentColor, for instance).
    template <class P>
    TPropertyTable& StoredIf(P stored) {
        // Applies to whichever entry was added most recently, so it must follow the entry it
        // qualifies.
        FInfo.Last().Stored = [stored](const TObject& o) { return std::invoke(stored, static_cast<const T&>(o)); };
        return *this;
    }

private:
    template <class Getter, class Setter>
    TPropertyTable& Value(const std::string& name, Getter get, Setter set, std::optional<TDescriptionValue> def) {
        TPropInfo info;
        info.Name = name;
        info.PropKind = TPropInfo::Kind::Value;
        info.Get = [get](const TObject& o) { return get(static_cast<const T&>(o)); };
        // Plain values need no binding, so the root argument is dropped.
        info.Set = [set](TObject& o, const TDescriptionValue& v, TComponent*) { set(static_cast<T&>(o), v); };
        info.Default = std::move(def);
        FInfo.Add(std::move(info));
        return *this;
    }

    static void Expect(const std::string& name, const TDescriptionValue& v, TDescriptionValue::Kind kind) {
        if (v.kind != kind)
            throw EPropertyError("Property " + name + " expects " + TDescriptionValue::KindName(kind) + ", not " +
                                 TDescriptionValue::KindName(v.kind));
    }
    static std::int32_t ToInt32(const std::string& name, const TDescriptionValue& v) {
        Expect(name, v, TDescriptionValue::Kind::Integer);
        // Checked before narrowing: 2147483648 raises while -2147483648 passes.
        if (v.integer < std::numeric_limits<std::int32_t>::min() || v.integer > std::numeric_limits<std::int32_t>::max())
            throw EPropertyError("Value out of range for property " + name);
        return static_cast<std::int32_t>(v.integer);
    }
    static TDescriptionValue BoolValue(bool value) { return TDescriptionValue::Identifier(value ? "True" : "False"); }
    static TDescriptionValue ColorValue(TColor color) {
        auto ident = ColorToIdent(color);
        // Named colours are written by name and others as numbers, so defaults are built the same
        // way and compare equal.
        return ident ? TDescriptionValue::Identifier(*ident) : TDescriptionValue::Integer(color);
    }

    TClassInfo& FInfo;
};

} // namespace toolkit
