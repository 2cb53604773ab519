#pragma once

#include "interfaces/UnACE.h"
#include "engine/EngineArchive.h"

#include <map>
#include <memory>
#include <mutex>

namespace engine {

// The open archives by handle. Handles are small numbers, never addresses, so a stale or made-up
// handle is recognised and refused instead of being followed.
class HandleTable {
public:
    static HandleTable& Instance();

    TAceHandle Add(std::unique_ptr<EngineArchive> archive);
    // The archive open under handle, or null. Valid until Remove(handle).
    EngineArchive* Find(TAceHandle handle);
    // Closes the archive; false when the handle was not open.
    bool Remove(TAceHandle handle);

private:
    std::mutex mutex_;
    std::map<TAceHandle, std::unique_ptr<EngineArchive>> archives_;
    TAceHandle nextHandle_ = 1;
};

} // namespace engine
