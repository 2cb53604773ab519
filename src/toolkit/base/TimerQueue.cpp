#include "toolkit/base/TimerQueue.h"

#include <vector>

#include "toolkit/base/Timer.h"

namespace toolkit {

TTimerQueue& TTimerQueue::Instance() {
    static TTimerQueue queue;
    return queue;
}

void TTimerQueue::SetClock(std::function<std::uint64_t()> clock) {
    const std::uint64_t before = Now();
    FClock = std::move(clock);
    // Timers scheduled on the old clock keep the time they had left.
    const std::uint64_t after = Now();
    std::set<TEntry> moved;
    for (auto [due, sequence, timer] : FQueue) moved.emplace(due - before + after, sequence, timer);
    FQueue = std::move(moved);
}

void TTimerQueue::Schedule(TTimer& timer, std::uint64_t dueMs) {
    Cancel(timer);
    FQueue.emplace(dueMs, FSequence++, &timer);
}

void TTimerQueue::Cancel(TTimer& timer) {
    for (auto it = FQueue.begin(); it != FQueue.end(); ++it)
        if (std::get<2>(*it) == &timer) {
            FQueue.erase(it);
            return;
        }
}

std::optional<std::uint64_t> TTimerQueue::NextDue() const {
    if (FQueue.empty()) return std::nullopt;
    return std::get<0>(*FQueue.begin());
}

void TTimerQueue::FireDue(const std::function<void()>& onError) {
    const std::uint64_t now = Now();
    std::vector<TEntry> due;
    for (const auto& entry : FQueue) {
        if (std::get<0>(entry) > now) break;
        due.push_back(entry);
    }
    for (const TEntry& entry : due) {
        // An earlier handler may have disabled, rescheduled or freed this timer: only an entry that
        // is still queued unchanged fires.
        if (!FQueue.contains(entry)) continue;
        try {
            std::get<2>(entry)->Tick();
        } catch (...) {
            onError();
        }
    }
}

} // namespace toolkit
