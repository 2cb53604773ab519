/*
 * Keeps the ownership tree. Constructing with an owner appends the component to the owner's list.
 * Destruction first frees everything the component owns, newest first, then removes it from its
 * owner's list.
 */
#include "toolkit/classes/Component.h"

#include <algorithm>

#include "toolkit/classes/PropertyTable.h"

namespace toolkit {

TComponent::TComponent(TComponent* owner) : FOwner(owner) {
    if (FOwner) FOwner->InsertComponent(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::DestroyComponents() {
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        // The child is unlinked and its owner cleared before delete, so its destructor skips
        // RemoveComponent and only this loop changes the list.
        FComponents.pop_back();
        last->FOwner = nullptr;
        delete last;
    }
}

const TClassInfo& TComponent::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i("TComponent", &TPersistent::StaticClassInfo());
        TPropertyTable<TComponent>(i).Integer("Tag", &TComponent::Tag, &TComponent::SetTag, 0);
        return i;
    }();
    return info;
}

void TComponent::SetName(const std::string& name) {
    if (name == FName) return;
    // Empty names never clash, and uniqueness is checked only among the owner's components; when
    // the check throws, the name is left unchanged.
    if (!name.empty() && FOwner) {
        TComponent* other = FOwner->FindComponent(name);
        if (other && other != this) throw EPropertyError("A component named " + name + " already exists");
    }
    FName = name;
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (TComponent* component : FComponents)
        if (component->FName == name) return component;
    return nullptr;
}

void TComponent::SetParentComponent(TComponent*) {}

std::vector<TComponent*> TComponent::GetChildren(const TComponent&) const { return {}; }

// Clears the flag that the description reader sets with SetLoading.
void TComponent::Loaded() { FLoading = false; }

void TComponent::InsertComponent(TComponent* component) { FComponents.push_back(component); }

void TComponent::RemoveComponent(TComponent* component) {
    FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), component), FComponents.end());
}

} // namespace toolkit
