/*
 * Draws one-pixel 3D edges by filling four one-pixel strips with the canvas brush. Two-pixel
 * borders nest two such edges, each drawn inside the rectangle the previous one returned.
 */
#include "toolkit/widgets/Bevel.h"

namespace toolkit {

TRect DrawEdge(TCanvas& canvas, const TRect& rect, TColor topLeft, TColor bottomRight) {
    // An empty rectangle is returned as it is and nothing is drawn.
    if (rect.IsEmpty()) return rect;
    // The caller's brush colour is saved here and restored after the four fills.
    const TColor brush = canvas.Brush().Color;
    canvas.Brush().Color = topLeft;
    canvas.FillRect({rect.Left, rect.Top, rect.Right, rect.Top + 1});
    canvas.FillRect({rect.Left, rect.Top, rect.Left + 1, rect.Bottom});
    canvas.Brush().Color = bottomRight;
    canvas.FillRect({rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom});
    canvas.FillRect({rect.Right - 1, rect.Top, rect.Right, rect.Bottom});
    canvas.Brush().Color = brush;
    // Each side shrinks by one pixel, so {0, 0, 10, 10} gives {1, 1, 9, 9}.
    return {rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1};
}

TRect DrawSunkenBorder(TCanvas& canvas, const TRect& rect) {
    // The outer shadow/highlight pair is drawn first, then the darker pair one pixel further in.
    const TRect inner = DrawEdge(canvas, rect, clBtnShadow, clBtnHighlight);
    return DrawEdge(canvas, inner, cl3DDkShadow, cl3DLight);
}

TRect DrawRaisedBorder(TCanvas& canvas, const TRect& rect) {
    const TRect inner = DrawEdge(canvas, rect, cl3DLight, cl3DDkShadow);
    return DrawEdge(canvas, inner, clBtnHighlight, clBtnShadow);
}

} // namespace toolkit
