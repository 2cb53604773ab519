#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <tuple>

namespace toolkit {

class TTimer;

// The one queue of enabled timers, ordered by due time on the application's clock. Timers hold
// their own place and leave the queue when disabled or freed, so the queue never touches a dead one.
class TTimerQueue {
public:
    static TTimerQueue& Instance();

    // The clock the due times are counted on; until one is set the time stands at 0.
    void SetClock(std::function<std::uint64_t()> clock);
    std::uint64_t Now() const { return FClock ? FClock() : 0; }

    void Schedule(TTimer& timer, std::uint64_t dueMs);
    void Cancel(TTimer& timer);
    std::optional<std::uint64_t> NextDue() const;
    // Ticks every timer that is due now, each once, earliest first; a timer scheduled again while
    // this runs waits for a later turn. `onError` receives what a handler raised.
    void FireDue(const std::function<void()>& onError);

private:
    using TEntry = std::tuple<std::uint64_t, std::uint64_t, TTimer*>; // due, sequence, timer
    std::set<TEntry> FQueue;
    std::uint64_t FSequence = 0;
    std::function<std::uint64_t()> FClock;
};

} // namespace toolkit
