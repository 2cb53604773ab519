/*
 * Gives a windowed control a canvas only while PaintWindow runs: Paint and then the child controls
 * draw through Canvas. The canvas that was set before comes back afterwards, also when painting
 * throws.
 */
#include "toolkit/base/CustomControl.h"

#include "toolkit/classes/ClassInfo.h"

namespace toolkit {

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

const TClassInfo& TCustomControl::StaticClassInfo() {
    static const TClassInfo info("TCustomControl", &TWinControl::StaticClassInfo());
    return info;
}

void TCustomControl::PaintWindow(TCanvas& canvas) {
    // Restoring the saved pointer rather than null keeps an outer paint's canvas in place if
    // painting nests.
    TCanvas* previous = FCanvas;
    FCanvas = &canvas;
    try {
        Paint();
        PaintControls(canvas);
    } catch (...) {
        FCanvas = previous;
        throw;
    }
    FCanvas = previous;
}

} // namespace toolkit
