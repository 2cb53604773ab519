#pragma once

// Unit Layers: layered controls, the image layer, the button layer and its fade timer.
#include "layers/ButtonLayer.h"
#include "layers/HitTimer.h"
#include "layers/ImageLayer.h"
#include "layers/Layer.h"
#include "layers/LayersUnit.h"
