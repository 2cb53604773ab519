/*
 * Computes where a thing of a given size lands inside a rectangle. The frame modes return the
 * whole rectangle or a strip along one edge. The nine position modes place Size unscaled at a
 * corner, an edge centre or the middle. aScale keeps Size's aspect ratio, fills one axis fully and
 * centres on the other.
 */
#include "graphics/Aligns.h"

#include <cmath>

namespace graphics {

namespace {

TRect ScaleRect(const TRect& r, TPoint size) {
    const int32_t width = r.Right - r.Left;
    const int32_t height = r.Bottom - r.Top;
    if (size.X <= 0 || size.Y <= 0) return {r.Left, r.Top, r.Left, r.Top};
    // fx and fy are the rectangle's extent per unit of Size; the smaller one sets the scale, so
    // the result fits in both directions.
    const double fx = static_cast<double>(width) / size.X;
    const double fy = static_cast<double>(height) / size.Y;
    // std::nearbyint in the default rounding mode takes halves to the even neighbour.
    if (fx > fy) {
        // Example: Rect 0,0,200,100 with Size 100,100 gives fx 2 > fy 1, so w is 100 and shift is
        // 50, giving 50,0,150,100.
        const auto w = static_cast<int32_t>(std::nearbyint(size.X * fy));
        const int32_t shift = (width - w) / 2;
        return {r.Left + shift, r.Top, r.Left + w + shift, r.Bottom};
    }
    const auto h = static_cast<int32_t>(std::nearbyint(size.Y * fx));
    const int32_t shift = (height - h) / 2;
    return {r.Left, r.Top + shift, r.Right, r.Top + h + shift};
}

} // namespace

TRect AlignRect(const TRect& Rect, TPoint Size, TAligns Align) {
    const auto [L, T, R, B] = Rect;
    const int32_t W = Size.X, H = Size.Y;
    // Example: L 0, R 101, W 50 gives 51/2 = 25, and L -101, R 0, W 50 gives -151/2 = -75, not
    // -76.
    const int32_t centreX = (L + R - W) / 2; // C++ division truncates toward zero, as required
    const int32_t centreY = (T + B - H) / 2;
    auto placed = [&](int32_t x, int32_t y) { return TRect{x, y, x + W, y + H}; };
    switch (Align) {
    case aFrame:
    case aTile:
    case aStretch:
        return Rect;
    case aFrameLeft:
        return {L, T, L + W, B};
    case aFrameTop:
        return {L, T, R, T + H};
    case aFrameRight:
        return {R - W, T, R, B};
    case aFrameBottom:
        return {L, B - H, R, B};
    case aCenter:
        return placed(centreX, centreY);
    case aLeft:
        return placed(L, centreY);
    case aUp:
        return placed(centreX, T);
    case aRight:
        return placed(R - W, centreY);
    case aDown:
        return placed(centreX, B - H);
    case aLeftUp:
        return placed(L, T);
    case aLeftDown:
        return placed(L, B - H);
    case aRightUp:
        return placed(R - W, T);
    case aRightDown:
        return placed(R - W, B - H);
    case aScale:
        return ScaleRect(Rect, Size);
    }
    // Reached only for a value outside the enumerators.
    return Rect;
}

} // namespace graphics
