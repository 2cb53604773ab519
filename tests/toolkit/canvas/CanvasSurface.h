#pragma once

#include <memory>

#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/DibSection.h"

// A small bottom-up surface with a canvas over it, for pixel checks.
struct TCanvasSurface {
    TCanvasSurface(int32_t width, int32_t height)
        : Dib(toolkit::TDibSection::Create(width, height)), Canvas(Dib->Pixels()) {}

    // The bytes blue, green, red of the pixel at top-down (x, y), read straight from memory.
    toolkit::TPixel At(int32_t x, int32_t y) const {
        const uint8_t* p = Dib->Bits() + (Dib->Height() - 1 - y) * Dib->Stride() + 3 * x;
        return {p[0], p[1], p[2]};
    }

    std::unique_ptr<toolkit::TDibSection> Dib;
    toolkit::TCanvas Canvas;
};
