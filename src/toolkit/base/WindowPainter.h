#pragma once
#include <exception>

#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/Region.h"

namespace toolkit {

class TWinControl;

// Paints the invalid regions of every windowed control under `root` into a canvas over the
// top-level form's framebuffer. Each window paints only its visible region: its rectangle and
// shape, less the windowed siblings above it and less its own windowed children, inside what its
// parents leave visible. Non-windowed children paint with their parent. Returns the painted area
// in the form's client coordinates; the invalid regions are cleared. A window whose painting
// raises keeps none of the others from painting: the first error is left in `failure`.
TRegion PaintInvalid(TWinControl& root, TCanvas& canvas, std::exception_ptr& failure);

// Marks every windowed control under `root` wholly invalid (a new framebuffer).
void InvalidateTree(TWinControl& root);

} // namespace toolkit
