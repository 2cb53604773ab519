#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/classes/DescriptionValue.h"

namespace toolkit {

class TObject;
class TPersistent;
class TComponent;

// One published property: how a stored description reads and writes it.
struct TPropInfo {
    enum class Kind {
        Value,  // a plain value: integer, boolean, string, enumeration, set, colour
        Object, // a nested persistent object whose own properties are written dotted (Font.Name)
        Event,  // a handler, stored as the name of a method of the form
        Field,  // not a property: the form's reference to the component of this name
    };

    std::string Name;
    Kind PropKind = Kind::Value;
    std::function<TDescriptionValue(const TObject&)> Get;                   // Value, Event
    std::function<void(TObject&, const TDescriptionValue&, TComponent*)> Set; // Value, Event (root), Field
    std::function<TPersistent*(TObject&)> GetObject;                          // Object
    std::optional<TDescriptionValue> Default; // a Value equal to it is not written
    std::function<bool(const TObject&)> Stored; // when set and false, the property is not written
};

// What the class tree knows of a class: its name, its parent, its published properties and how to
// create one (only for component classes that a description may name).
class TClassInfo {
public:
    using TFactory = std::function<TComponent*(TComponent* owner)>;

    TClassInfo(std::string name, const TClassInfo* parent, TFactory factory = {})
        : FName(std::move(name)), FParent(parent), FFactory(std::move(factory)) {}

    const std::string& Name() const { return FName; }
    const TClassInfo* Parent() const { return FParent; }
    const TFactory& Factory() const { return FFactory; }
    bool InheritsFrom(const TClassInfo& other) const;

    // Searches this class, then its ancestors.
    const TPropInfo* FindProperty(const std::string& name) const;
    // Every property, the oldest ancestor's first, as they are written.
    std::vector<const TPropInfo*> AllProperties() const;

    void Add(TPropInfo info) { FProperties.push_back(std::move(info)); }
    TPropInfo& Last() { return FProperties.back(); }

private:
    std::string FName;
    const TClassInfo* FParent;
    TFactory FFactory;
    std::vector<TPropInfo> FProperties;
};

} // namespace toolkit
