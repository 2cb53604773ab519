/*
 * Owns the open sessions, mapping each handle to its session under one mutex. Add takes handles
 * from a counter that starts at 1, so 0 is never issued. Find returns a borrowed pointer that the
 * table still owns.
 */
#include "engine/SessionTable.h"

namespace engine {

SessionTable& SessionTable::Instance() {
    static SessionTable table;
    return table;
}

TAceHandle SessionTable::Add(std::unique_ptr<ArchiveSession> session) {
    std::lock_guard lock(mutex_);
    TAceHandle handle = nextHandle_++;
    sessions_.emplace(handle, std::move(session));
    return handle;
}

ArchiveSession* SessionTable::Find(TAceHandle handle) {
    std::lock_guard lock(mutex_);
    auto found = sessions_.find(handle);
    return found != sessions_.end() ? found->second.get() : nullptr;
}

bool SessionTable::Remove(TAceHandle handle) {
    // The session leaves the map while locked but is destroyed only when ending goes out of scope,
    // once the lock is released.
    std::unique_ptr<ArchiveSession> ending;
    {
        std::lock_guard lock(mutex_);
        auto found = sessions_.find(handle);
        if (found == sessions_.end()) return false;
        ending = std::move(found->second);
        sessions_.erase(found);
    }
    return true;
}

} // namespace engine
