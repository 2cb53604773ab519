/*
 * Keeps a list of text lines and calls the owner's callback when they change. SetLines and Add are
 * the shown ways to change the list, and both call the callback; SetLines skips it when the new
 * list equals the current one. DefineProperties stores the lines as a list property named
 * "Strings" and checks the kind and size of what it reads back.
 */
#include "toolkit/widgets/Strings.h"

#include "toolkit/classes/ClassInfo.h"
#include "toolkit/classes/Exception.h"
#include "toolkit/classes/Filer.h"

namespace toolkit {

const TClassInfo& TStrings::StaticClassInfo() {
    static const TClassInfo info("TStrings", &TPersistent::StaticClassInfo());
    return info;
}

void TStrings::Assign(const TPersistent& source) {
    // Copies only from another TStrings, through SetLines so the owner is notified; any other
    // source goes to the base class.
    if (auto* strings = dynamic_cast<const TStrings*>(&source)) {
        SetLines(strings->FLines);
        return;
    }
    TPersistent::Assign(source);
}

void TStrings::DefineProperties(TFiler& filer) {
    auto* ancestor = dynamic_cast<TStrings*>(filer.Ancestor());
    filer.DefineProperty(
        "Strings",
        [this](const TDescriptionValue& value) {
            if (value.kind != TDescriptionValue::Kind::List)
                throw EPropertyError("Strings expects a list of strings");
            // A list longer than MaxLines is rejected before any of its lines is taken.
            if (value.items.size() > MaxLines) throw EPropertyError("Strings holds too many lines");
            SetLines(value.items);
        },
        [this] { return TDescriptionValue::List(FLines); },
        ancestor ? ancestor->FLines != FLines : !FLines.empty());
}

void TStrings::SetLines(std::vector<std::string> lines) {
    if (lines == FLines) return;
    FLines = std::move(lines);
    if (FOnChange) FOnChange();
}

void TStrings::Add(const std::string& line) {
    // Add always notifies, even for an empty line.
    FLines.push_back(line);
    if (FOnChange) FOnChange();
}

} // namespace toolkit
