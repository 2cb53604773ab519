/*
 * Owns the open archives in a map from handle to archive, guarded by one mutex. Add issues handles
 * from a counter that starts at 1, so no archive is ever given 0. Find hands out a borrowed
 * pointer.
 */
#include "engine/HandleTable.h"

namespace engine {

HandleTable& HandleTable::Instance() {
    static HandleTable table;
    return table;
}

TAceHandle HandleTable::Add(std::unique_ptr<EngineArchive> archive) {
    std::lock_guard lock(mutex_);
    TAceHandle handle = nextHandle_++;
    archives_.emplace(handle, std::move(archive));
    return handle;
}

EngineArchive* HandleTable::Find(TAceHandle handle) {
    std::lock_guard lock(mutex_);
    auto found = archives_.find(handle);
    return found != archives_.end() ? found->second.get() : nullptr;
}

bool HandleTable::Remove(TAceHandle handle) {
    // The archive is moved out while the lock is held and destroyed only after the lock is
    // released, so its destructor's work does not block other handles.
    std::unique_ptr<EngineArchive> ending;
    {
        std::lock_guard lock(mutex_);
        auto found = archives_.find(handle);
        if (found == archives_.end()) return false;
        ending = std::move(found->second);
        archives_.erase(found);
    }
    return true;
}

} // namespace engine
