#pragma once
// Soft glow: three box blurs in a row come close to a Gaussian.

#include "Raster.h"

// Blurs in place with a Gaussian-like kernel of about the given radius in pixels.
void SoftBlur(Plane& plane, int radius);
