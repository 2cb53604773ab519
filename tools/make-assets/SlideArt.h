#pragma once
// The pictures of the slideshow's screen: three slides of the demo release and the farewell.

#include "Raster.h"
#include "Typeface.h"

namespace slides {

inline constexpr int Width = 410;
inline constexpr int Height = 300;

Raster Sunset(const Typeface& bold);    // slide 1: a neon sunset over a grid landscape
Raster Plasma(const Typeface& bold);    // slide 2: a colour plasma
Raster Starfield(const Typeface& bold); // slide 3: a ringed planet among stars
Raster Farewell(const Typeface& bold);  // the goodbye picture: aurora over a lake

} // namespace slides
