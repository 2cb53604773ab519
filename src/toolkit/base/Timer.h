#pragma once
#include <cstdint>

#include "toolkit/classes/Component.h"
#include "toolkit/classes/Event.h"

namespace toolkit {

// A periodic timer on the UI thread. Enabling a disabled timer starts a fresh period; a late tick
// starts the next period from the moment it fired, so ticks never come in a catch-up burst. A tick
// that falls due while the timer's own handler runs (pumping messages) is dropped.
class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    unsigned Interval() const { return FInterval; }
    void SetInterval(unsigned interval);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    TNotifyEvent OnTimer;

    // Called by the application's timer queue when the tick is due.
    void Tick();

protected:
    virtual void Timer();

private:
    void Reschedule();

    unsigned FInterval = 1000;
    bool FEnabled = true;
    bool FRunning = false;
};

} // namespace toolkit
