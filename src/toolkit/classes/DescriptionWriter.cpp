/*
 * Turns a live component tree back into a description tree. WriteComponent records a component's
 * name and class, collects its properties, then recurses over the children GetChildren reports for
 * the root. WriteProperties walks every published property: Value and Event entries are kept
 * unless they equal the ancestor's value, or the default when there is no ancestor; Object entries
 * recurse under a dotted prefix; Field entries are skipped; DefineProperties then adds entries
 * through TCollectingFiler. Ancestor children are matched by name within the ancestor root.
 */
#include "toolkit/classes/DescriptionWriter.h"

#include "toolkit/classes/ClassInfo.h"
#include "toolkit/classes/Component.h"
#include "toolkit/classes/Description.h"
#include "toolkit/classes/Filer.h"
#include "toolkit/classes/Stream.h"

namespace toolkit {
namespace {

// Collects the defined properties that ask to be written.
class TCollectingFiler : public TFiler {
public:
    // The prefix is the nested object's dotted path, so a Data block defined by Glyph is written
    // as Glyph.Data.
    TCollectingFiler(TPersistent* ancestor, std::string prefix, std::vector<TDescriptionProperty>& out)
        : TFiler(ancestor), FPrefix(std::move(prefix)), FOut(out) {}

    void DefineProperty(const std::string& name, TValueReader, TValueWriter writer, bool hasData) override {
        // No comparison with the ancestor happens here; hasData is the object's own answer, which
        // it can base on Ancestor().
        if (hasData && writer) FOut.push_back({FPrefix + name, writer()});
    }

    void DefineBinaryProperty(const std::string& name, TStreamProc, TStreamProc writer, bool hasData) override {
        if (!hasData || !writer) return;
        TMemoryStream stream;
        writer(stream);
        FOut.push_back({FPrefix + name, TDescriptionValue::Binary(stream.Bytes())});
    }

private:
    std::string FPrefix;
    std::vector<TDescriptionProperty>& FOut;
};

void WriteProperties(TObject& object, TObject* ancestor, const std::string& prefix,
                     std::vector<TDescriptionProperty>& out) {
    for (const TPropInfo* property : object.ClassInfo().AllProperties()) {
        // A false StoredIf test drops the property before any default or ancestor comparison.
        if (property->Stored && !property->Stored(object)) continue;
        switch (property->PropKind) {
        case TPropInfo::Kind::Value:
        case TPropInfo::Kind::Event: {
            TDescriptionValue value = property->Get(object);
            // An unassigned event reads as an empty identifier and is never written, even when the
            // ancestor's event is assigned.
            if (property->PropKind == TPropInfo::Kind::Event && value.text.empty()) break;
            if (ancestor) {
                // With an ancestor the default is ignored: a value equal to the default but not to
                // the ancestor is still written.
                if (value == property->Get(*ancestor)) break;
            } else if (property->Default && value == *property->Default) {
                break;
            }
            out.push_back({prefix + property->Name, std::move(value)});
            break;
        }
        case TPropInfo::Kind::Object: {
            TPersistent* nested = property->GetObject(object);
            if (!nested) break;
            // The nested ancestor comes from the same property of the ancestor object and may be
            // null.
            TPersistent* nestedAncestor = ancestor ? property->GetObject(*ancestor) : nullptr;
            WriteProperties(*nested, nestedAncestor, prefix + property->Name + ".", out);
            break;
        }
        case TPropInfo::Kind::Field: break;
        }
    }
    if (auto* persistent = dynamic_cast<TPersistent*>(&object)) {
        // An ancestor that is not persistent casts to null, which DefineProperties sees as no
        // ancestor.
        TCollectingFiler filer(dynamic_cast<TPersistent*>(ancestor), prefix, out);
        persistent->DefineProperties(filer);
    }
}

TDescriptionObject WriteComponent(const TComponent& component, const TComponent* ancestor, const TComponent& root,
                                  const TComponent* ancestorRoot) {
    TDescriptionObject object;
    object.Name = component.Name();
    object.ClassName = component.ClassName();
    // Writing only reads the objects; the property accessors are declared on mutable objects.
    auto& mutableComponent = const_cast<TComponent&>(component);
    WriteProperties(mutableComponent, const_cast<TComponent*>(ancestor), "", object.Properties);
    for (TComponent* child : component.GetChildren(root)) {
        // The lookup is by name across the whole ancestor root, not under the matching parent.
        const TComponent* childAncestor = ancestorRoot ? ancestorRoot->FindComponent(child->Name()) : nullptr;
        // A same-named ancestor of another class counts as none, so that child's values are
        // compared with defaults instead.
        if (childAncestor && childAncestor->ClassName() != child->ClassName()) childAncestor = nullptr;
        object.Children.push_back(WriteComponent(*child, childAncestor, root, ancestorRoot));
    }
    return object;
}

} // namespace

TDescriptionObject WriteDescription(const TComponent& root, const TComponent* ancestor) {
    return WriteComponent(root, ancestor, root, ancestor);
}

std::string WriteDescriptionText(const TComponent& root, const TComponent* ancestor) {
    return FormatDescription(WriteDescription(root, ancestor));
}

} // namespace toolkit
