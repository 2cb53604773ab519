#pragma once

namespace layers {

class THitTimer;

// The lifetime of unit Layers, held by program entry around everything that makes windows: while
// it lives, the layer classes are registered for stored descriptions and HitTimer exists. It is made
// before the first button layer and must end after the last one (windows first, then the unit);
// ending it while a button layer lives is a fault of the program and stops it.
class TLayersUnit {
public:
    TLayersUnit();
    ~TLayersUnit();
    TLayersUnit(const TLayersUnit&) = delete;
    TLayersUnit& operator=(const TLayersUnit&) = delete;
};

// The unit's shared fade timer; raises std::logic_error while the unit is not started.
THitTimer& HitTimer();

// Registers TLayer, TImageLayer and TButtonLayer with the class registry (again does no harm).
void RegisterLayersClasses();

} // namespace layers
