/*
 * Maps class names to class info held by pointer, so each registered info must outlive lookups;
 * registering a name again replaces the earlier entry.
 */
#include "toolkit/classes/ClassRegistry.h"

#include <map>

#include "toolkit/classes/ClassInfo.h"

namespace toolkit {
namespace {

std::map<std::string, const TClassInfo*>& Registry() {
    static std::map<std::string, const TClassInfo*> registry;
    return registry;
}

} // namespace

void RegisterClass(const TClassInfo& info) { Registry()[info.Name()] = &info; }

const TClassInfo* FindClass(const std::string& name) {
    auto it = Registry().find(name);
    return it == Registry().end() ? nullptr : it->second;
}

} // namespace toolkit
