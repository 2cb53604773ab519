#pragma once
#include "toolkit/canvas/Canvas.h"

namespace toolkit {

// A one-pixel 3D edge just inside `rect`: `topLeft` on the top and left sides, `bottomRight` on the
// bottom and right sides. Returns the rectangle inside the edge.
TRect DrawEdge(TCanvas& canvas, const TRect& rect, TColor topLeft, TColor bottomRight);
// The sunken border of an edit field (two pixels) and the raised face of a push button.
TRect DrawSunkenBorder(TCanvas& canvas, const TRect& rect);
TRect DrawRaisedBorder(TCanvas& canvas, const TRect& rect);

} // namespace toolkit
