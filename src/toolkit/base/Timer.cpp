#include "toolkit/base/Timer.h"

#include "toolkit/base/TimerQueue.h"
#include "toolkit/classes/PropertyTable.h"

namespace toolkit {

TTimer::TTimer(TComponent* owner) : TComponent(owner) { Reschedule(); }

TTimer::~TTimer() { TTimerQueue::Instance().Cancel(*this); }

const TClassInfo& TTimer::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i("TTimer", &TComponent::StaticClassInfo(), [](TComponent* owner) { return new TTimer(owner); });
        TPropertyTable<TTimer>(i)
            .Boolean("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, true)
            .Integer("Interval", &TTimer::Interval, &TTimer::SetInterval, 1000)
            .Event("OnTimer", &TTimer::OnTimer);
        return i;
    }();
    return info;
}

void TTimer::SetInterval(unsigned interval) {
    if (interval == FInterval) return;
    FInterval = interval;
    Reschedule();
}

void TTimer::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    Reschedule();
}

void TTimer::Reschedule() {
    auto& queue = TTimerQueue::Instance();
    queue.Cancel(*this);
    if (FEnabled && FInterval > 0) {
        queue.Schedule(*this, queue.Now() + FInterval);
    }
}

void TTimer::Tick() {
    // The next period starts now, before the handler runs, so a handler that disables the timer
    // or pumps messages sees a consistent queue and a late tick causes no burst.
    Reschedule();
    // A handler that pumps messages does not run again inside itself: that tick is dropped.
    if (FRunning) return;
    FRunning = true;
    try {
        Timer();
    } catch (...) {
        FRunning = false;
        throw;
    }
    FRunning = false;
}

void TTimer::Timer() { OnTimer(this); }

} // namespace toolkit
