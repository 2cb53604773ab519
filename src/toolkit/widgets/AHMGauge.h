#pragma once
#include "toolkit/base/Control.h"

namespace toolkit {

enum class TAHMFrameStyle { frameNone, frameRaised, frameLowered };

// A percentage gauge: a bar of segments in SegmentColor over InsideColor inside a one-pixel frame.
// Percentage takes 0 to 255; values above 100 show a full bar. SegmentGap 0 makes the bar continuous.
class TAHMGauge : public TGraphicControl {
public:
    // Blank pixels between the frame and the bar.
    static constexpr int BarMargin = 2;

    explicit TAHMGauge(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    int Percentage() const { return FPercentage; }
    // Values outside 0..255 are brought to the nearer end.
    void SetPercentage(int percentage);
    TAHMFrameStyle Frame() const { return FFrame; }
    void SetFrame(TAHMFrameStyle frame);
    TColor SegmentColor() const { return FSegmentColor; }
    void SetSegmentColor(TColor color);
    TColor InsideColor() const { return FInsideColor; }
    void SetInsideColor(TColor color);
    int SegmentWidth() const { return FSegmentWidth; }
    void SetSegmentWidth(int width);
    int SegmentGap() const { return FSegmentGap; }
    void SetSegmentGap(int gap);

    // The rectangle the bar fills at 100 %, and the bar's width at the current percentage.
    TRect BarRect() const;
    int BarWidth() const;

protected:
    void Paint() override;

private:
    int FPercentage = 0;
    TAHMFrameStyle FFrame = TAHMFrameStyle::frameLowered;
    TColor FSegmentColor = clNavy;
    TColor FInsideColor = clBtnFace;
    int FSegmentWidth = 8;
    int FSegmentGap = 2;
};

} // namespace toolkit
