/*
 * Starts and ends unit Layers. Construction registers the layer classes and creates the shared hit
 * timer that HitTimer hands out. Destruction requires that no button layers remain and then frees
 * the timer. Whether that function-local timer is null tells whether the unit is running.
 */
#include "layers/LayersUnit.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "layers/ButtonLayer.h"
#include "layers/HitTimer.h"
#include "layers/ImageLayer.h"
#include "toolkit/classes/ClassRegistry.h"

namespace layers {

namespace {

// Owned by the one TLayersUnit; null outside its lifetime.
std::unique_ptr<THitTimer>& TheHitTimer() {
    static std::unique_ptr<THitTimer> timer;
    return timer;
}

} // namespace

TLayersUnit::TLayersUnit() {
    // A second unit is refused before anything is registered.
    if (TheHitTimer()) throw std::logic_error("Unit Layers is already started");
    RegisterLayersClasses();
    TheHitTimer() = std::make_unique<THitTimer>(nullptr);
}

TLayersUnit::~TLayersUnit() {
    // Reports how many button layers are still alive and aborts the process instead of destroying
    // the timer under them.
    if (const int32_t left = TheHitTimer()->ButtonCount(); left != 0) {
        std::fprintf(stderr, "Unit Layers ended while %d button layers still exist\n", static_cast<int>(left));
        std::abort();
    }
    TheHitTimer().reset();
}

THitTimer& HitTimer() {
    if (!TheHitTimer()) throw std::logic_error("Unit Layers is not started");
    return *TheHitTimer();
}

void RegisterLayersClasses() {
    toolkit::RegisterClass(TLayer::StaticClassInfo());
    toolkit::RegisterClass(TImageLayer::StaticClassInfo());
    toolkit::RegisterClass(TButtonLayer::StaticClassInfo());
}

} // namespace layers
