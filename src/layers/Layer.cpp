/*
 * Implements the base layer: property setters that end in LayerChanged or Realign, the default
 * composition hooks, hit testing through colour and mask, and the propagation that marks
 * see-through layers stale. LayerChanged raises the change count and invalidates, then walks up
 * through the parents. At each level it invalidates the see-through siblings listed after the
 * branch it came from, within the layer's window rectangle. InvalidateLayer recurses into the
 * children of each layer it marks. The free routines shared with the other layer kinds handle
 * offsets, caption flags and mask lookup, working sums in 64 bits and clamping.
 */
#include "layers/Layer.h"

#include <algorithm>

#include "layers/AlignNames.h"
#include "toolkit/classes/PropertyTable.h"

namespace layers {

using namespace toolkit;

namespace {

int32_t Clamped(int64_t Value) { return static_cast<int32_t>(std::clamp<int64_t>(Value, INT32_MIN, INT32_MAX)); }

// An offset or margin read from a description; larger ones are refused, so that no placement made
// from them can leave the 32-bit range.
constexpr int32_t MaxStoredMargin = 65535;

// The template parameter picks the setter, so one function serves every margin property in the
// table. The range check covers only values set through the table, not direct setter calls.
template <void (TLayer::*Setter)(int32_t)>
void SetStoredMargin(TLayer& Layer, int32_t Value) {
    if (Value < -MaxStoredMargin || Value > MaxStoredMargin) throw EPropertyError("Margin out of range");
    (Layer.*Setter)(Value);
}

} // namespace

TLayer::TLayer(TComponent* Owner)
    : TCustomControl(Owner), FBuffer(std::make_unique<TRGBChannel>()), FMask(std::make_unique<TChannel>(true)),
      FMaskData(*FMask) {
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csDoubleClicks);
    // A layer's own colour is the window colour until its parent's is taken (ParentColor).
    SetColor(clWindow);
    SetParentColor(true);
    SetCaption("");
    FCaptionAlign = graphics::aCenter;
    // Mask edits, including the Assign in SetMask, recompose through MaskChanged.
    FMask->OnChange = [this](TChannel&) { MaskChanged(); };
}

TLayer::~TLayer() {
    SetVisible(false);
    // The callback is cleared before the mask is released, so the mask's destruction cannot reach
    // MaskChanged.
    FMask->OnChange = nullptr;
    FBuffer.reset();
    FMask.reset();
}

const TClassInfo& TLayer::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i("TLayer", &TCustomControl::StaticClassInfo(), [](TComponent* owner) { return new TLayer(owner); });
        TPropertyTable<TLayer>(i)
            .String("Caption", &TLayer::Caption, &TLayer::SetCaption, std::string())
            .Enum<TTextFX>("CaptionFX", {"tfxNone", "tfxShadow", "tfxEmboss"}, &TLayer::CaptionFX,
                           &TLayer::SetCaptionFX, tfxNone)
            .Enum<graphics::TAligns>("CaptionAlign", AlignNames(graphics::aCenter, graphics::aRightDown),
                                     &TLayer::CaptionAlign, &TLayer::SetCaptionAlign, graphics::aCenter)
            .Integer("OffsetLeft", &TLayer::OffsetLeft, SetStoredMargin<&TLayer::SetOffsetLeft>, 0)
            .Integer("OffsetTop", &TLayer::OffsetTop, SetStoredMargin<&TLayer::SetOffsetTop>, 0)
            .Integer("OffsetRight", &TLayer::OffsetRight, SetStoredMargin<&TLayer::SetOffsetRight>, 0)
            .Integer("OffsetBottom", &TLayer::OffsetBottom, SetStoredMargin<&TLayer::SetOffsetBottom>, 0)
            .Object("Mask", &TLayer::MaskData)
            .Enum<graphics::TAligns>("MaskAlign", AlignNames(graphics::aFrame, graphics::aTile), &TLayer::MaskAlign,
                                     &TLayer::SetMaskAlign, graphics::aFrame)
            .Integer("Outer", &TLayer::Outer, SetStoredMargin<&TLayer::SetOuter>, 0)
            .Event("OnMouseLeave", &TLayer::OnMouseLeave)
            .Event("OnMouseEnter", &TLayer::OnMouseEnter);
        return i;
    }();
    return info;
}

// ---- properties

void TLayer::SetCaptionFX(TTextFX Value) {
    if (Value == FCaptionFX) return;
    FCaptionFX = Value;
    // An empty caption draws nothing, so its effect can change without a repaint.
    if (!Caption().empty()) LayerChanged(true);
}

void TLayer::SetCaptionAlign(TTextAlign Value) {
    if (Value == FCaptionAlign) return;
    FCaptionAlign = Value;
    if (!Caption().empty()) LayerChanged(true);
}

void TLayer::SetOffset(int Index, int32_t Value) {
    // at() throws std::out_of_range for an index outside 0 to 3.
    int32_t& offset = FOffsets.at(static_cast<size_t>(Index));
    if (Value == offset) return;
    offset = Value;
    // The children realign in the new inner rectangle before this layer and the layers above
    // recompose.
    Realign();
    LayerChanged(true);
}

void TLayer::SetMask(const TChannel* Value) { FMask->Assign(Value); }

void TLayer::MaskChanged() { LayerChanged(true); }

void TLayer::SetMaskAlign(TChannelAlign Value) {
    if (Value == FMaskAlign) return;
    FMaskAlign = Value;
    // An inactive mask draws nothing, so only the value is kept.
    if (FMask->Active()) LayerChanged(true);
}

void TLayer::SetOuter(int32_t Value) {
    if (Value == FOuter) return;
    FOuter = Value;
    // Outer only moves the children; the layer itself is not recomposed here.
    Realign();
}

// ---- hooks

bool TLayer::ExcludeBackground(TRect&) { return false; }

bool TLayer::ExcludeFill(TRect& Rect) {
    // Only an active mask whose alignment comes at or after aCenter, on a layer that has a colour,
    // limits the fill; the fill is then kept out of the mask's placed rectangle in the buffer.
    if (!FMask->Active() || FMaskAlign < graphics::aCenter || Color() == clNone) return false;
    Rect = graphics::AlignRect(FBuffer->GetBounds(), {FMask->Width(), FMask->Height()}, FMaskAlign);
    return true;
}

void TLayer::PaintContent(TCanvas&, const TRect&, const TRect&) {}

void TLayer::PaintMask(TCanvas&, const TRect&, const TRect&) {
    // Draws the mask across the whole buffer at FMaskAlign, with the layer's colour.
    FBuffer->DrawAligned(FBuffer->GetBounds(), FBuffer->GetBounds(), FMaskAlign, *FMask, Color());
}

// By default a layer is composed off-screen only when its mask is active.
bool TLayer::UsesBuffer() const { return FMask->Active(); }

// ---- messages

int TLayer::HitTest(TPoint Client) {
    // A coloured layer catches the mouse everywhere.
    if (Color() != clNone) return HTCLIENT;
    if (FMask->Active() && FMaskAlign >= graphics::aCenter) {
        const TRect placed = graphics::AlignRect(ClientRect(), {FMask->Width(), FMask->Height()}, FMaskAlign);
        const std::optional<uint8_t> level = MaskLevelAt(*FMask, placed, FMaskAlign, Client);
        // Levels below 64 or above 192 catch the mouse, so 200 hits and 128 passes; the middle
        // band and points without a level fall through.
        if (level && (*level < 64 || *level > 192)) return HTCLIENT;
    }
    return HTTRANSPARENT;
}

void TLayer::AlignControls(TControl* Control, TRect& Rect) {
    TRect inner = DeflateByOffsets(*this, Rect);
    // Outer then shrinks all four sides, so zero offsets and Outer 5 turn 0,0,100,80 into
    // 5,5,95,75.
    inner = {Clamped(int64_t{inner.Left} + FOuter), Clamped(int64_t{inner.Top} + FOuter),
             Clamped(int64_t{inner.Right} - FOuter), Clamped(int64_t{inner.Bottom} - FOuter)};
    Rect = inner;
    TCustomControl::AlignControls(Control, Rect);
}

void TLayer::MouseEnter(TControl* Source) {
    TCustomControl::MouseEnter(Source);
    OnMouseEnter(this);
}

void TLayer::MouseLeave(TControl* Source) {
    TCustomControl::MouseLeave(Source);
    OnMouseLeave(this);
}

// Painted without children, with the client origin at (0, 0), over the whole client rectangle.
void TLayer::Paint() { PaintLayer(*this, Canvas(), ClientRect(), TWithChildren::No, {0, 0}); }

void TLayer::BoundsChanging(const TRect& NewBounds) {
    TCustomControl::BoundsChanging(NewBounds);
    // Still the old rectangle: the layers above it recompose where it was.
    if (Visible()) LayerChanged(true);
}

void TLayer::VisibleChanged() {
    TCustomControl::VisibleChanged();
    LayerChanged(Visible());
}

void TLayer::ColorChanged() {
    TCustomControl::ColorChanged();
    // The argument is false, so the layer itself is not invalidated here; it is only marked stale
    // and the change is passed to the layers above.
    LayerChanged(false);
}

void TLayer::FontChanged() {
    TCustomControl::FontChanged();
    LayerChanged(false);
}

void TLayer::TextChanged() {
    TCustomControl::TextChanged();
    LayerChanged(true);
}

// ---- change propagation

void TLayer::LayerChanged(bool InvalidateSelf) {
    if (!HandleAllocated() || !Visible()) return;
    // A nonzero count marks the buffer stale for the next composition.
    ++FChangeCount;
    if (InvalidateSelf) Invalidate();
    const TRect window = WindowRect();
    // First this layer's own see-through children, over their whole area.
    InvalidateLayersAbove(*this, nullptr, std::nullopt);
    const TControl* below = this;
    for (TWinControl* parent = Parent(); parent; parent = parent->Parent()) {
        // Then, at each level up, the siblings listed after the branch just left, limited to this
        // layer's window rectangle. For a layer in panel P on form F, this covers P's children
        // after the layer, then F's children after P.
        InvalidateLayersAbove(*parent, below, window);
        below = parent;
    }
}

void InvalidateLayersAbove(TWinControl& Container, const TControl* Stop, const std::optional<TRect>& ScreenArea) {
    // A copy: the walk does not depend on what the invalidations might do to the child list.
    const std::vector<TControl*> children = Container.Controls();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        // The walk goes back from the last child, and reaching Stop ends it, so only children
        // after Stop in the list are marked.
        if (*it == Stop) return;
        auto* layer = dynamic_cast<TLayer*>(*it);
        // Hidden and opaque layers are skipped, together with everything inside them.
        if (layer && layer->Visible() && IsTransparent(*layer)) InvalidateLayer(*layer, ScreenArea);
    }
}

void InvalidateLayer(TLayer& Layer, const std::optional<TRect>& ScreenArea) {
    if (ScreenArea) {
        // The screen area is turned into this layer's client coordinates. A layer that does not
        // overlap the area is left alone, and so are its children.
        const TRect area = IntersectRect(Layer.WindowRect(), *ScreenArea);
        if (area.IsEmpty()) return;
        const TPoint origin = Layer.ClientOrigin();
        ++Layer.FChangeCount;
        Layer.InvalidateRect(OffsetRect(area, -origin.X, -origin.Y));
    } else {
        ++Layer.FChangeCount;
        Layer.Invalidate();
    }
    // The layer's own see-through children lie on it, so they go stale too, within the same area.
    InvalidateLayersAbove(Layer, nullptr, ScreenArea);
}

// ---- routines

bool IsTransparent(const TLayer& Layer) {
    return Layer.Color() == clNone || Layer.OffsetLeft() > 0 || Layer.OffsetTop() > 0 || Layer.OffsetRight() > 0 ||
           Layer.OffsetBottom() > 0 || Layer.Mask().Active();
}

TRect DeflateByOffsets(const TLayer& Layer, const TRect& Rect) {
    return {Clamped(int64_t{Rect.Left} + Layer.OffsetLeft()), Clamped(int64_t{Rect.Top} + Layer.OffsetTop()),
            Clamped(int64_t{Rect.Right} - Layer.OffsetRight()), Clamped(int64_t{Rect.Bottom} - Layer.OffsetBottom())};
}

TRect InflateByOffsets(const TLayer& Layer, const TRect& Rect) {
    return {Clamped(int64_t{Rect.Left} - Layer.OffsetLeft()), Clamped(int64_t{Rect.Top} - Layer.OffsetTop()),
            Clamped(int64_t{Rect.Right} + Layer.OffsetRight()), Clamped(int64_t{Rect.Bottom} + Layer.OffsetBottom())};
}

uint32_t CaptionFlags(TTextAlign Align) {
    // Only the top-aligned placements leave out DT_SINGLELINE, so line breaks in the caption take
    // effect only there; DT_VCENTER and DT_BOTTOM work only with DT_SINGLELINE. Any other value
    // draws like aCenter.
    switch (Align) {
    case graphics::aCenter: return DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    case graphics::aLeft: return DT_LEFT | DT_VCENTER | DT_SINGLELINE;
    case graphics::aUp: return DT_CENTER | DT_TOP;
    case graphics::aRight: return DT_RIGHT | DT_VCENTER | DT_SINGLELINE;
    case graphics::aDown: return DT_CENTER | DT_BOTTOM | DT_SINGLELINE;
    case graphics::aLeftUp: return DT_LEFT | DT_TOP;
    case graphics::aLeftDown: return DT_LEFT | DT_BOTTOM | DT_SINGLELINE;
    case graphics::aRightUp: return DT_RIGHT | DT_TOP;
    case graphics::aRightDown: return DT_RIGHT | DT_BOTTOM | DT_SINGLELINE;
    default: return DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    }
}

std::optional<uint8_t> MaskLevelAt(const TChannel& Mask, const TRect& Placed, TChannelAlign Align, TPoint Point) {
    // There is no level without an active mask, outside Placed, or for an empty mask; that last
    // case also keeps the modulo below from dividing by zero.
    if (!Mask.Active() || !Placed.Contains(Point) || Mask.Width() <= 0 || Mask.Height() <= 0) return std::nullopt;
    int64_t x = int64_t{Point.X} - Placed.Left;
    int64_t y = int64_t{Point.Y} - Placed.Top;
    if (Align == graphics::aTile) {
        // In a tiled placement the offset wraps into the mask, so with width 32 an x of 70 reads
        // column 6.
        x %= Mask.Width();
        y %= Mask.Height();
    }
    // Otherwise Placed may extend past the mask's own pixels, and points there have no level.
    if (x >= Mask.Width() || y >= Mask.Height()) return std::nullopt;
    return Mask.LevelAt({static_cast<int32_t>(x), static_cast<int32_t>(y)});
}

} // namespace layers
