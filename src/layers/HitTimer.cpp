/*
 * Keeps two parallel lists, the fading buttons and their remaining steps, and drives them from
 * this timer's ticks. FadeOut adds a button or resets its count to FadeSteps, then enables the
 * timer. Each tick lowers every count and sets that button's level in proportion between inactive
 * and active. A count that reaches zero goes through StopFade, which drops the entry, pins the
 * inactive level and disables the timer once no button is left.
 */
#include "layers/HitTimer.h"

#include <algorithm>

#include "layers/ButtonLayer.h"

namespace layers {

THitTimer::THitTimer(toolkit::TComponent* Owner) : TTimer(Owner) {
    SetInterval(FadeInterval);
    OnTimer = toolkit::TNotifyEvent([this](toolkit::TObject* Sender) { FadeStep(Sender); });
}

THitTimer::~THitTimer() { SetEnabled(false); }

void THitTimer::FadeOut(TButtonLayer& Layer) {
    const auto it = std::find(FLayers.begin(), FLayers.end(), &Layer);
    if (it == FLayers.end()) {
        FLayers.push_back(&Layer);
        FSteps.push_back(FadeSteps);
    } else {
        // The button is already fading, so only its count restarts and it never appears twice in
        // the lists.
        FSteps[static_cast<size_t>(it - FLayers.begin())] = FadeSteps;
    }
    SetEnabled(true);
}

void THitTimer::StopFade(TButtonLayer& Layer) {
    const auto it = std::find(FLayers.begin(), FLayers.end(), &Layer);
    if (it != FLayers.end()) {
        // FSteps is erased first, while the iterator still gives the index into both vectors;
        // erasing FLayers first would leave the iterator unusable.
        FSteps.erase(FSteps.begin() + (it - FLayers.begin()));
        FLayers.erase(it);
    }
    Layer.SetGlyphLevel(Layer.GlyphInactive());
    SetEnabled(!FLayers.empty());
}

void THitTimer::FadeStep(toolkit::TObject*) {
    for (size_t i = FLayers.size(); i-- > 0;) {
        // A step may only remove the entry at i, but the bound keeps the walk safe regardless.
        if (i >= FLayers.size()) continue;
        const int32_t n = --FSteps[i];
        TButtonLayer& layer = *FLayers[i];
        if (n <= 0) {
            StopFade(layer);
        } else {
            const int32_t span = int32_t{layer.GlyphActive()} - layer.GlyphInactive();
            // Integer division truncates the level. With active 255 and inactive 64 the span is
            // 191: at n 7 the level is 64 + 1337 / 8 = 231, and at n 1 it is 64 + 23 = 87.
            layer.SetGlyphLevel(static_cast<uint8_t>(layer.GlyphInactive() + span * n / FadeSteps));
        }
    }
}

} // namespace layers
