/*
 * Gives a windowless control a canvas only while PaintControl runs, so Paint draws through Canvas;
 * the canvas set before comes back afterwards, even when Paint throws.
 */
#include "toolkit/base/GraphicControl.h"

#include "toolkit/classes/ClassInfo.h"

namespace toolkit {

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

const TClassInfo& TGraphicControl::StaticClassInfo() {
    static const TClassInfo info("TGraphicControl", &TControl::StaticClassInfo());
    return info;
}

void TGraphicControl::PaintControl(TCanvas& canvas) {
    // Keeping the previous pointer restores an outer canvas if painting nests.
    TCanvas* previous = FCanvas;
    FCanvas = &canvas;
    try {
        Paint();
    } catch (...) {
        FCanvas = previous;
        throw;
    }
    FCanvas = previous;
}

} // namespace toolkit
