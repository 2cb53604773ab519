#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "graphics/Channels.h"
#include "toolkit/classes/StoredData.h"
#include "toolkit/base/CustomControl.h"
#include "toolkit/base/WinControl.h"

namespace layers {

using graphics::TChannel;
using graphics::TChannelAlign;
using graphics::TRGBChannel;
using graphics::TTextAlign;
using toolkit::TCanvas;
using toolkit::TColor;
using toolkit::TComponent;
using toolkit::TControl;
using toolkit::TPoint;
using toolkit::TRect;

// How a caption is drawn: plain, with a black shadow, or embossed (black below right, white above left).
enum TTextFX : uint8_t { tfxNone, tfxShadow, tfxEmboss };

// A windowed control painted as if on glass: its face is what lies beneath it (the parent's face and
// the siblings below), its content, an optional colour, a caption and an 8-bit mask. A see-through
// layer is composed in an off-screen surface of its own and recomposed only after a change, which it
// passes on to the see-through layers stacked above it; its see-through parts let the mouse fall
// through.
class TLayer : public toolkit::TCustomControl {
public:
    explicit TLayer(TComponent* Owner);
    ~TLayer() override;

    static const toolkit::TClassInfo& StaticClassInfo();
    const toolkit::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TTextFX CaptionFX() const { return FCaptionFX; }
    void SetCaptionFX(TTextFX Value);
    TTextAlign CaptionAlign() const { return FCaptionAlign; }
    void SetCaptionAlign(TTextAlign Value);
    // Offsets by index: 0 left, 1 top, 2 right, 3 bottom.
    int32_t Offset(int Index) const { return FOffsets.at(static_cast<size_t>(Index)); }
    void SetOffset(int Index, int32_t Value);
    int32_t OffsetLeft() const { return FOffsets[0]; }
    int32_t OffsetTop() const { return FOffsets[1]; }
    int32_t OffsetRight() const { return FOffsets[2]; }
    int32_t OffsetBottom() const { return FOffsets[3]; }
    void SetOffsetLeft(int32_t Value) { SetOffset(0, Value); }
    void SetOffsetTop(int32_t Value) { SetOffset(1, Value); }
    void SetOffsetRight(int32_t Value) { SetOffset(2, Value); }
    void SetOffsetBottom(int32_t Value) { SetOffset(3, Value); }
    // The mask: a level channel, inactive when the layer has none. Setting copies the given channel
    // (null or an inactive one empties the mask).
    TChannel& Mask() const { return *FMask; }
    void SetMask(const TChannel* Value);
    TChannelAlign MaskAlign() const { return FMaskAlign; }
    void SetMaskAlign(TChannelAlign Value);
    int32_t Outer() const { return FOuter; }
    void SetOuter(int32_t Value);

    toolkit::TNotifyEvent OnMouseEnter;
    toolkit::TNotifyEvent OnMouseLeave;

    // The one way a change of the layer becomes visible: marks the composition stale, repaints the
    // layer if asked, and tells the see-through layers above it. Nothing happens before the window
    // exists or while the layer is hidden.
    void LayerChanged(bool InvalidateSelf);

    // Changes not yet composed (0: the buffer is up to date) and the composition surface.
    int32_t ChangeCount() const { return FChangeCount; }
    const TRGBChannel& Buffer() const { return *FBuffer; }

    // ---- composition hooks, called by DrawLayer in this order
    // True to keep the background out of Rect (which it may change).
    virtual bool ExcludeBackground(TRect& Rect);
    // True to keep the colour fill out of Rect (which it may change).
    virtual bool ExcludeFill(TRect& Rect);
    virtual void PaintContent(TCanvas& Canvas, const TRect& UpdateRect, const TRect& ContentRect);
    virtual void PaintMask(TCanvas& Canvas, const TRect& UpdateRect, const TRect& ContentRect);
    // Whether the layer is composed in its buffer.
    virtual bool UsesBuffer() const;

    int HitTest(TPoint Client) override;
    void AlignControls(TControl* Control, TRect& Rect) override;
    void MouseEnter(TControl* Source) override;
    void MouseLeave(TControl* Source) override;

protected:
    // The composition surface, for the hooks that draw straight into it.
    TRGBChannel& Surface() { return *FBuffer; }
    void Paint() override;
    void BoundsChanging(const TRect& NewBounds) override;
    void VisibleChanged() override;
    void ColorChanged() override;
    void FontChanged() override;
    void TextChanged() override;

private:
    friend void DrawBuffered(TLayer& Layer, TCanvas& Canvas, const TRect& Rect);
    friend void DrawLayer(TLayer& Layer, TCanvas& Canvas, const TRect& Rect);
    friend void InvalidateLayer(TLayer& Layer, const std::optional<TRect>& ScreenArea);

    void MaskChanged();
    toolkit::TStoredData<TChannel>* MaskData() { return &FMaskData; }

    std::unique_ptr<TRGBChannel> FBuffer;
    int32_t FChangeCount = 0;
    TTextFX FCaptionFX = tfxNone;
    TTextAlign FCaptionAlign = graphics::aCenter;
    int32_t FOuter = 0;
    std::array<int32_t, 4> FOffsets{};
    std::unique_ptr<TChannel> FMask;
    toolkit::TStoredData<TChannel> FMaskData;
    TChannelAlign FMaskAlign = graphics::aFrame;
};

// ---- routines of the unit, shared by the layer kinds

// Whether what lies beneath must be painted first: no colour, a positive offset, or a mask.
bool IsTransparent(const TLayer& Layer);
// Rect less the layer's offsets, and the reverse. Sums that leave the 32-bit range are clamped.
TRect DeflateByOffsets(const TLayer& Layer, const TRect& Rect);
TRect InflateByOffsets(const TLayer& Layer, const TRect& Rect);
// The DrawText flags of a caption placement.
uint32_t CaptionFlags(TTextAlign Align);
// The level of a mask placed at Placed (by Align) under a point, read only inside the mask: a tiled
// mask repeats, and any other point outside the mask's own pixels has no level.
std::optional<uint8_t> MaskLevelAt(const TChannel& Mask, const TRect& Placed, TChannelAlign Align, TPoint Point);

// Paints the layer's area Rect (canvas coordinates) with the layer's client (0, 0) at Offset, and
// its children too when asked.
enum class TWithChildren : bool { No, Yes };
void PaintLayer(TLayer& Layer, TCanvas& Canvas, const TRect& Rect, TWithChildren WithChildren, TPoint Offset);
// What lies beneath a see-through layer: the parent's face and the visible siblings below.
void PaintBackground(TLayer& Layer, TCanvas& Canvas, const TRect& Rect);
// The whole composition: background, content, colour, caption, mask.
void DrawLayer(TLayer& Layer, TCanvas& Canvas, const TRect& Rect);
// Recomposes the buffer if it is stale, then copies Rect of it to the canvas.
void DrawBuffered(TLayer& Layer, TCanvas& Canvas, const TRect& Rect);
// Marks a see-through layer stale in the part of ScreenArea it covers (all of it without one), and
// the see-through layers above it in turn.
void InvalidateLayer(TLayer& Layer, const std::optional<TRect>& ScreenArea);
// The same for every visible see-through child layer of Container above Stop (from the top down to
// Stop; all of them without one).
void InvalidateLayersAbove(toolkit::TWinControl& Container, const TControl* Stop,
                           const std::optional<TRect>& ScreenArea);

} // namespace layers
