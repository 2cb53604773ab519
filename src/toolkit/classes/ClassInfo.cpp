/*
 * Walks the parent chain starting at the class itself, so a class counts as inheriting from itself
 * and its own properties shadow inherited ones.
 */
#include "toolkit/classes/ClassInfo.h"

#include <algorithm>

namespace toolkit {

bool TClassInfo::InheritsFrom(const TClassInfo& other) const {
    for (const TClassInfo* c = this; c; c = c->FParent)
        if (c == &other) return true;
    return false;
}

const TPropInfo* TClassInfo::FindProperty(const std::string& name) const {
    for (const TClassInfo* c = this; c; c = c->FParent) {
        // A class may redeclare an inherited property; the newest declaration wins.
        for (const auto& property : c->FProperties)
            if (property.Name == name) return &property;
    }
    return nullptr;
}

std::vector<const TPropInfo*> TClassInfo::AllProperties() const {
    std::vector<const TClassInfo*> chain;
    for (const TClassInfo* c = this; c; c = c->FParent) chain.push_back(c);
    std::vector<const TPropInfo*> all;
    // Visits the root first. A redeclared name overwrites the ancestor's slot, so it keeps the
    // oldest position but points to the newest declaration. Example: if the base declares A and B
    // and the derived class declares A and C, the result is derived A, base B, derived C.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        for (const auto& property : (*it)->FProperties) {
            auto same = std::find_if(all.begin(), all.end(), [&](const TPropInfo* p) { return p->Name == property.Name; });
            if (same != all.end())
                *same = &property;
            else
                all.push_back(&property);
        }
    }
    return all;
}

} // namespace toolkit
