#pragma once

#include "core/UnACE.h"
#include "engine/ArchiveSession.h"

#include <map>
#include <memory>
#include <mutex>

namespace engine {

// The open archives by handle. Handles are small numbers, never addresses, so a stale or made-up
// handle is recognised and refused instead of being followed.
class SessionTable {
public:
    static SessionTable& Instance();

    TAceHandle Add(std::unique_ptr<ArchiveSession> session);
    // The session of handle, or null. Valid until Remove(handle).
    ArchiveSession* Find(TAceHandle handle);
    // Ends the session; false when the handle was not open.
    bool Remove(TAceHandle handle);

private:
    std::mutex mutex_;
    std::map<TAceHandle, std::unique_ptr<ArchiveSession>> sessions_;
    TAceHandle nextHandle_ = 1;
};

} // namespace engine
