#pragma once

#include <atomic>

namespace core {

// The user's request to stop the install in progress, read by the driver at every data report.
// Request may be called from a signal handler: the flag is a lock-free atomic.
class CancelRequest {
public:
    void Request() noexcept { requested_.store(true, std::memory_order_relaxed); }
    void Clear() noexcept { requested_.store(false, std::memory_order_relaxed); }
    bool Requested() const noexcept { return requested_.load(std::memory_order_relaxed); }

private:
    static_assert(std::atomic<bool>::is_always_lock_free);
    std::atomic<bool> requested_{false};
};

} // namespace core
