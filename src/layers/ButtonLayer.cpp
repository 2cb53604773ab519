/*
 * A layer that paints a palette glyph into its surface, through the mask when one is active, at a
 * level raised to GlyphActive on mouse entry; on leaving, the button is handed to the hit timer to
 * fade out. Changing the glyph resizes the layer to fit it. Hit tests use the mask's level if
 * there is a mask, else the placed glyph rectangle. Stored property defaults match the
 * constructor's values.
 */
#include "layers/ButtonLayer.h"

#include <algorithm>

#include "layers/AlignNames.h"
#include "layers/HitTimer.h"
#include "layers/LayersUnit.h"
#include "toolkit/classes/PropertyTable.h"

namespace layers {

using namespace toolkit;

namespace {

// Glyph size plus offsets can pass the int32 range; the sum is pinned instead.
int32_t Clamped(int64_t Value) { return static_cast<int32_t>(std::clamp<int64_t>(Value, INT32_MIN, INT32_MAX)); }

// A level read from a description: 0..255 or refused.
uint8_t StoredLevel(const char* Name, int32_t Value) {
    // A stored 300 is refused rather than wrapping to 44.
    if (Value < 0 || Value > 255) throw EPropertyError(std::string("Value out of range for property ") + Name);
    return static_cast<uint8_t>(Value);
}

} // namespace

TButtonLayer::TButtonLayer(TComponent* Owner)
    : TLayer(Owner), FGlyph(std::make_unique<TChannel>(false)), FGlyphData(*FGlyph) {
    // Refuses to make a button before the unit has started: its timer must outlive the button.
    HitTimer().ButtonCreated();
    SetMaskAlign(graphics::aCenter);
    // The level starts equal to GlyphInactive, so the setters below carry it along when the
    // inactive value changes.
    FGlyphLevel = 64;
    FGlyphActive = 255;
    FGlyphInactive = 64;
    SetColor(clNone);
    SetParentColor(false);
    // The handler captures this, which is why the destructor clears it before releasing the glyph.
    FGlyph->OnChange = [this](TChannel&) { GlyphChanged(); };
}

TButtonLayer::~TButtonLayer() {
    THitTimer& timer = HitTimer();
    // The timer may be fading this button, so it lets go of it before the button is gone.
    timer.StopFade(*this);
    timer.ButtonDestroyed();
    FGlyph->OnChange = nullptr;
    FGlyph.reset();
}

const TClassInfo& TButtonLayer::StaticClassInfo() {
    // Built once, on first call.
    static const TClassInfo info = [] {
        TClassInfo i("TButtonLayer", &TLayer::StaticClassInfo(),
                     [](TComponent* owner) { return new TButtonLayer(owner); });
        // MaskAlign accepts aFrame through aTile only; later placements have no stored name.
        TPropertyTable<TButtonLayer>(i)
            .Object("Glyph", &TButtonLayer::GlyphData)
            .Integer(
                "GlyphActive", [](const TButtonLayer& b) { return int32_t{b.GlyphActive()}; },
                [](TButtonLayer& b, int32_t v) { b.SetGlyphActive(StoredLevel("GlyphActive", v)); }, 255)
            .Integer(
                "GlyphInactive", [](const TButtonLayer& b) { return int32_t{b.GlyphInactive()}; },
                [](TButtonLayer& b, int32_t v) { b.SetGlyphInactive(StoredLevel("GlyphInactive", v)); }, 64)
            .Enum<graphics::TAligns>("MaskAlign", AlignNames(graphics::aFrame, graphics::aTile),
                                     &TButtonLayer::MaskAlign, &TButtonLayer::SetMaskAlign, graphics::aCenter);
        return i;
    }();
    return info;
}

void TButtonLayer::SetGlyph(const TChannel* Value) { FGlyph->Assign(Value); }

void TButtonLayer::SetGlyphActive(uint8_t Value) {
    if (Value == FGlyphActive) return;
    if (FGlyphActive == FGlyphLevel) SetGlyphLevel(Value);
    FGlyphActive = Value;
}

void TButtonLayer::SetGlyphInactive(uint8_t Value) {
    if (Value == FGlyphInactive) return;
    // With level and inactive both 64, setting inactive to 80 also shows 80; if the level is at
    // the active value instead, it stays.
    if (FGlyphInactive == FGlyphLevel) SetGlyphLevel(Value);
    FGlyphInactive = Value;
}

void TButtonLayer::SetGlyphLevel(uint8_t Value) {
    if (Value == FGlyphLevel) return;
    FGlyphLevel = Value;
    if (FGlyph->Active()) LayerChanged(true);
}

void TButtonLayer::SetFocusMarked(bool Value) {
    if (Value == FFocusMarked) return;
    FFocusMarked = Value;
    LayerChanged(true);
}

void TButtonLayer::GlyphChanged() {
    // A 32x16 glyph with offsets of 2 on each side gives 36x20.
    if (FGlyph->Active())
        SetBounds(Left(), Top(), Clamped(int64_t{OffsetLeft()} + FGlyph->Width() + OffsetRight()),
                  Clamped(int64_t{OffsetTop()} + FGlyph->Height() + OffsetBottom()));
    LayerChanged(true);
}

void TButtonLayer::PaintContent(TCanvas& Canvas, const TRect&, const TRect& ContentRect) {
    if (FGlyph->Active()) {
        const TRect placed = graphics::AlignRect(ContentRect, {FGlyph->Width(), FGlyph->Height()}, MaskAlign());
        // The glyph goes into the layer's surface, not onto Canvas, which only gets the focus
        // rectangle.
        TRGBChannel& buffer = Surface();
        // DrawIndexedMasked draws nothing when mask and glyph differ in size.
        if (Mask().Active())
            buffer.DrawIndexedMasked(ContentRect, placed.TopLeft(), FGlyphLevel, Mask(), *FGlyph);
        else
            buffer.DrawIndexed(ContentRect, placed.TopLeft(), FGlyphLevel, *FGlyph);
    }
    if (FFocusMarked) Canvas.DrawFocusRect(ContentRect);
}

void TButtonLayer::PaintMask(TCanvas& Canvas, const TRect& UpdateRect, const TRect& ContentRect) {
    // With a glyph the mask was its coverage.
    if (FGlyph->Active()) return;
    TLayer::PaintMask(Canvas, UpdateRect, ContentRect);
}

bool TButtonLayer::UsesBuffer() const { return Mask().Active() || FGlyph->Active(); }

int TButtonLayer::HitTest(TPoint Client) {
    if (Mask().Active()) {
        const TRect placed = graphics::AlignRect(ClientRect(), {Mask().Width(), Mask().Height()}, MaskAlign());
        // No level (a point off the mask) or 128 and below count as transparent.
        const std::optional<uint8_t> level = MaskLevelAt(Mask(), placed, MaskAlign(), Client);
        return level && *level > 128 ? HTCLIENT : HTTRANSPARENT;
    }
    if (FGlyph->Active()) {
        const TRect placed = graphics::AlignRect(ClientRect(), {FGlyph->Width(), FGlyph->Height()}, MaskAlign());
        // Without a mask any point inside the glyph's rectangle hits, whatever its pixels.
        return placed.Contains(Client) ? HTCLIENT : HTTRANSPARENT;
    }
    return HTTRANSPARENT;
}

void TButtonLayer::MouseEnter(TControl* Source) {
    HitTimer().StopFade(*this);
    SetGlyphLevel(FGlyphActive);
    TLayer::MouseEnter(Source);
}

void TButtonLayer::MouseLeave(TControl* Source) {
    HitTimer().FadeOut(*this);
    TLayer::MouseLeave(Source);
}

} // namespace layers
