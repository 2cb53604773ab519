#pragma once

#include <cstdint>

#include "toolkit/canvas/Geometry.h"

namespace graphics {

using toolkit::TPoint;
using toolkit::TRect;

// Where a thing of a given size goes inside a rectangle.
enum TAligns : uint8_t {
    aFrame,
    aFrameLeft,
    aFrameTop,
    aFrameRight,
    aFrameBottom,
    aCenter,
    aLeft,
    aUp,
    aRight,
    aDown,
    aLeftUp,
    aLeftDown,
    aRightUp,
    aRightDown,
    aTile,
    aScale,
    aStretch,
};

// Subranges, same ordinals: a channel in a layer (aFrame..aTile), a picture (aCenter..aStretch),
// a caption (aCenter..aRightDown).
using TChannelAlign = TAligns;
using TImageAlign = TAligns;
using TTextAlign = TAligns;

constexpr bool IsChannelAlign(TAligns a) { return a <= aTile; }

// The rectangle that a thing of Size takes inside Rect for Align. aScale with a zero width or height
// gives an empty rectangle at Rect's top-left corner (there is nothing to fit).
TRect AlignRect(const TRect& Rect, TPoint Size, TAligns Align);

} // namespace graphics
