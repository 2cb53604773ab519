#pragma once
#include <cstdint>
#include <vector>

#include "toolkit/base/Timer.h"

namespace layers {

class TButtonLayer;

// The one timer that fades every button layer back to its inactive level: 50 ms ticks while at
// least one button fades, each tick one step of eight for every fading button.
class THitTimer : public toolkit::TTimer {
public:
    explicit THitTimer(toolkit::TComponent* Owner);
    ~THitTimer() override;

    // Starts (or restarts) the eight steps of a button's fade.
    void FadeOut(TButtonLayer& Layer);
    // Ends a button's fade, if any, at its inactive level; the timer stops when nothing fades.
    void StopFade(TButtonLayer& Layer);
    // One tick: every fading button one step on, walked from the last so a button may leave.
    void FadeStep(toolkit::TObject* Sender);

    const std::vector<TButtonLayer*>& Layers() const { return FLayers; }
    const std::vector<int32_t>& Steps() const { return FSteps; }

    // Button layers alive; the unit checks none is left when it ends.
    void ButtonCreated() { ++FButtons; }
    void ButtonDestroyed() { --FButtons; }
    int32_t ButtonCount() const { return FButtons; }

    static constexpr int32_t FadeSteps = 8;
    static constexpr unsigned FadeInterval = 50;

private:
    std::vector<TButtonLayer*> FLayers;
    std::vector<int32_t> FSteps;
    int32_t FButtons = 0;
};

} // namespace layers
