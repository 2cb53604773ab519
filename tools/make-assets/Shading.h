#pragma once
// Relief lighting: a height map (in pixels) lit by one distant light from the upper left, the
// way every picture here is lit so that bevels, grooves and keys agree.

#include "Raster.h"

// Albedo × (ambient + diffuse) + a white specular highlight, then emission added on top.
Raster ShadeRelief(const Raster& albedo, const Plane& height, const Raster& emission);
