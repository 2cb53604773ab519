/*
 * Implements the segmented percentage gauge. Each setter clamps where needed, stores the value and
 * asks for a repaint only when the value really changed. BarRect and BarWidth work out the bar's
 * geometry from the frame, the margin and the percentage. Paint uses that geometry after drawing
 * the frame through DrawEdge and filling the inside. The class info publishes the six properties
 * to the property table with their defaults.
 */
#include "toolkit/widgets/AHMGauge.h"

#include <algorithm>

#include "toolkit/classes/PropertyTable.h"
#include "toolkit/widgets/Bevel.h"

namespace toolkit {

TAHMGauge::TAHMGauge(TComponent* owner) : TGraphicControl(owner) {
    // Default size is 150 × 20 pixels.
    SetBounds(0, 0, 150, 20);
}

const TClassInfo& TAHMGauge::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i("TAHMGauge", &TGraphicControl::StaticClassInfo(),
                     [](TComponent* owner) { return new TAHMGauge(owner); });
        // The defaults given here are the same as the fields' initial values in the header.
        TPropertyTable<TAHMGauge>(i)
            .Enum<TAHMFrameStyle>("Frame", {"frameNone", "frameRaised", "frameLowered"}, &TAHMGauge::Frame,
                                  &TAHMGauge::SetFrame, TAHMFrameStyle::frameLowered)
            .Color("InsideColor", &TAHMGauge::InsideColor, &TAHMGauge::SetInsideColor, clBtnFace)
            .Integer("Percentage", &TAHMGauge::Percentage, &TAHMGauge::SetPercentage, 0)
            .Color("SegmentColor", &TAHMGauge::SegmentColor, &TAHMGauge::SetSegmentColor, clNavy)
            .Integer("SegmentGap", &TAHMGauge::SegmentGap, &TAHMGauge::SetSegmentGap, 2)
            .Integer("SegmentWidth", &TAHMGauge::SegmentWidth, &TAHMGauge::SetSegmentWidth, 8);
        return i;
    }();
    return info;
}

void TAHMGauge::SetPercentage(int percentage) {
    // Values from 101 to 255 are kept as given, but BarWidth caps what is drawn at 100.
    percentage = std::clamp(percentage, 0, 255);
    if (percentage == FPercentage) return;
    FPercentage = percentage;
    Invalidate();
}

void TAHMGauge::SetFrame(TAHMFrameStyle frame) {
    if (frame == FFrame) return;
    FFrame = frame;
    Invalidate();
}

void TAHMGauge::SetSegmentColor(TColor color) {
    if (color == FSegmentColor) return;
    FSegmentColor = color;
    Invalidate();
}

void TAHMGauge::SetInsideColor(TColor color) {
    if (color == FInsideColor) return;
    FInsideColor = color;
    Invalidate();
}

void TAHMGauge::SetSegmentWidth(int width) {
    // A width of at least 1 makes the segment loop in Paint always move forward.
    width = std::clamp(width, 1, 1 << 16);
    if (width == FSegmentWidth) return;
    FSegmentWidth = width;
    Invalidate();
}

void TAHMGauge::SetSegmentGap(int gap) {
    // A gap of 0 is kept; Paint then fills one continuous bar.
    gap = std::clamp(gap, 0, 1 << 16);
    if (gap == FSegmentGap) return;
    FSegmentGap = gap;
    Invalidate();
}

TRect TAHMGauge::BarRect() const {
    // The frame takes one pixel for both raised and lowered styles. For a 150 × 20 lowered gauge,
    // inset is 3 and the rectangle is {3, 3, 147, 17}. The max keeps right and bottom at or past
    // the inset, so a tiny control gets an empty rectangle rather than an inverted one.
    const int frame = FFrame == TAHMFrameStyle::frameNone ? 0 : 1;
    const int inset = frame + BarMargin;
    return {inset, inset, std::max(inset, Width() - inset), std::max(inset, Height() - inset)};
}

int TAHMGauge::BarWidth() const {
    // The result is truncated: a 144-pixel bar at 50 gives 72, and at 200 it is capped to 100 and
    // gives 144.
    const int shown = std::min(FPercentage, 100);
    return BarRect().Width() * shown / 100;
}

void TAHMGauge::Paint() {
    TCanvas& canvas = Canvas();
    TRect inside = ClientRect();
    // DrawEdge returns the rectangle inside the edge, so the fill below leaves the frame standing.
    if (FFrame == TAHMFrameStyle::frameLowered)
        inside = DrawEdge(canvas, inside, clBtnShadow, clBtnHighlight);
    if (FFrame == TAHMFrameStyle::frameRaised) inside = DrawEdge(canvas, inside, clBtnHighlight, clBtnShadow);
    canvas.Brush().Style = TBrushStyle::bsSolid;
    // With clNone the inside is not filled, so what lies under the control shows through.
    if (FInsideColor != clNone) {
        canvas.Brush().Color = FInsideColor;
        canvas.FillRect(inside);
    }
    const TRect bar = BarRect();
    const int right = bar.Left + BarWidth();
    canvas.Brush().Color = FSegmentColor;
    if (FSegmentGap == 0) {
        canvas.FillRect({bar.Left, bar.Top, right, bar.Bottom});
        return;
    }
    // Segments start every SegmentWidth + SegmentGap pixels and the last one is cut at right. With
    // left 3, right 75, width 8 and gap 2, segments start at 3, 13, … 73, and the last covers only
    // 73..75.
    for (int x = bar.Left; x < right; x += FSegmentWidth + FSegmentGap)
        canvas.FillRect({x, bar.Top, std::min(x + FSegmentWidth, right), bar.Bottom});
}

} // namespace toolkit
