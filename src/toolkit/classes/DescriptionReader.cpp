/*
 * Applies a parsed description tree to an existing root component. TReader checks that the root's
 * class matches, then walks the tree depth first, setting each component's properties before
 * creating and reading its children. Each child is built by its registered factory with the root
 * passed in, then named, parented to the enclosing component and, when the root publishes a field
 * of that name, bound to it. Every component touched is set to loading and recorded in FRead;
 * Loaded runs on all of them only after the whole tree succeeds, while any failure clears their
 * loading flags and rethrows.
 */
#include "toolkit/classes/DescriptionReader.h"

#include <vector>

#include "toolkit/classes/ClassInfo.h"
#include "toolkit/classes/ClassRegistry.h"
#include "toolkit/classes/Component.h"
#include "toolkit/classes/Description.h"
#include "toolkit/classes/Exception.h"
#include "toolkit/classes/Filer.h"
#include "toolkit/classes/Stream.h"

namespace toolkit {
namespace {

// Finds one defined property by name and hands it the stored value.
class TValueFiler : public TFiler {
public:
    // Keeps references to the name and value, so it lives only for the one DefineProperties call
    // in ReadProperty; reading has no ancestor, hence null.
    TValueFiler(const std::string& name, const TDescriptionValue& value)
        : TFiler(nullptr), FName(name), FValue(value) {}

    bool Found() const { return FFound; }

    void DefineProperty(const std::string& name, TValueReader reader, TValueWriter, bool) override {
        // Only the first matching definition with a reader is taken, so a write-only definition
        // leaves Found false and the property is reported missing.
        if (FFound || name != FName || !reader) return;
        FFound = true;
        reader(FValue);
    }

    void DefineBinaryProperty(const std::string& name, TStreamProc reader, TStreamProc, bool) override {
        if (FFound || name != FName || !reader) return;
        FFound = true;
        // Stream readers get only bytes, so the kind is checked here; any other kind would reach
        // the reader as an empty byte vector.
        if (FValue.kind != TDescriptionValue::Kind::Binary)
            throw EPropertyError("Property " + name + " expects a hex block");
        TMemoryStream stream(FValue.bytes);
        reader(stream);
    }

private:
    const std::string& FName;
    const TDescriptionValue& FValue;
    bool FFound = false;
};

class TReader {
public:
    explicit TReader(TComponent& root) : FRoot(root) {}

    void ReadRoot(const TDescriptionObject& description) {
        // Class names must match exactly, so a description cannot be read into a different class,
        // even a derived one.
        if (description.ClassName != FRoot.ClassName())
            throw EDescriptionError("Window description of " + description.ClassName + " cannot be read into " +
                             FRoot.ClassName());
        FRoot.SetLoading(true);
        // The root is recorded first so it is reset or sent Loaded together with its children.
        FRead.push_back(&FRoot);
        try {
            FRoot.SetName(description.Name);
            ReadBody(FRoot, description);
        } catch (...) {
            // Any exception, not only description errors, clears the loading flag of every
            // component read so far; the created components stay with the root.
            for (TComponent* c : FRead) c->SetLoading(false);
            throw;
        }
        // Runs in read order, root first and then children depth first, once every component in
        // the tree holds its values.
        for (TComponent* c : FRead) c->Loaded();
    }

private:
    void ReadBody(TComponent& component, const TDescriptionObject& description) {
        // Properties come first, so a component's own values are set before any of its children is
        // created and parented to it.
        for (const auto& property : description.Properties) ReadProperty(component, property);
        for (const auto& child : description.Children) ReadChild(component, child);
    }

    void ReadChild(TComponent& parent, const TDescriptionObject& description) {
        const TClassInfo* info = FindClass(description.ClassName);
        if (!info || !info->Factory()) throw EDescriptionError("Class " + description.ClassName + " not found");
        // Every nested component gets the root from the factory, whatever its depth, while the
        // parent follows the nesting.
        TComponent* child = info->Factory()(&FRoot);
        child->SetLoading(true);
        // Recorded before naming, so a failing SetName still has its loading flag cleared by
        // ReadRoot.
        FRead.push_back(child);
        try {
            child->SetName(description.Name);
        } catch (const EPropertyError& e) {
            throw EDescriptionError("Error reading " + description.Name + ": " + e.what());
        }
        child->SetParentComponent(&parent);
        // A missing or non-Field property of that name is no fault; only the root's class is
        // searched, even for deeply nested children.
        if (const TPropInfo* field = FRoot.ClassInfo().FindProperty(description.Name);
            field && field->PropKind == TPropInfo::Kind::Field) {
            try {
                field->Set(FRoot, {}, child);
            } catch (const EPropertyError& e) {
                throw EDescriptionError("Error reading " + description.Name + ": " + e.what());
            }
        }
        ReadBody(*child, description);
    }

    void ReadProperty(TComponent& component, const TDescriptionProperty& property) {
        try {
            TObject* target = &component;
            std::string path = property.Name;
            // Each pass drops the head and its dot: for Glyph.Data the loop ends with target the
            // Glyph object and path Data.
            for (std::size_t dot; (dot = path.find('.')) != std::string::npos; path.erase(0, dot + 1)) {
                const std::string head = path.substr(0, dot);
                const TPropInfo* info = target->ClassInfo().FindProperty(head);
                if (!info || info->PropKind != TPropInfo::Kind::Object)
                    throw EPropertyError("Property " + head + " does not exist");
                target = info->GetObject(*target);
                if (!target) throw EPropertyError("Property " + head + " holds no object");
            }
            const TPropInfo* info = target->ClassInfo().FindProperty(path);
            if (info && (info->PropKind == TPropInfo::Kind::Value || info->PropKind == TPropInfo::Kind::Event)) {
                info->Set(*target, property.Value, &FRoot);
                return;
            }
            if (info) throw EPropertyError("Property " + path + " cannot be given a value");
            // A non-persistent target has no DefineProperties, so its unknown names fall straight
            // to the does-not-exist error.
            auto* persistent = dynamic_cast<TPersistent*>(target);
            TValueFiler filer(path, property.Value);
            if (persistent) persistent->DefineProperties(filer);
            if (!filer.Found()) throw EPropertyError("Property " + path + " does not exist");
        } catch (const EPropertyError& e) {
            // Names the full dotted property, e.g. Error reading Button1.Font.Name: followed by
            // the inner text.
            throw EDescriptionError("Error reading " + component.Name() + "." + property.Name + ": " + e.what());
        }
    }

    TComponent& FRoot;
    std::vector<TComponent*> FRead;
};

} // namespace

void ReadDescription(TComponent& root, const TDescriptionObject& description) { TReader(root).ReadRoot(description); }

// The whole text is parsed before anything is applied, so a syntax error leaves root untouched.
void ReadDescription(TComponent& root, std::string_view text) { ReadDescription(root, ParseDescription(text)); }

} // namespace toolkit
