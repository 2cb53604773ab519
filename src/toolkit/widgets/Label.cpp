/*
 * Draws a caption on its parent. AdjustBounds fits the bounds to the text under AutoSize and is
 * run after each change that alters the measured size: caption, font, word wrap, accelerator
 * display, AutoSize itself, and the end of loading. TextFlags is shared by measuring and painting,
 * so both lay out the text the same way. Paint fills the background unless Transparent is set and
 * draws the text, embossed when the label is disabled.
 */
#include "toolkit/widgets/Label.h"

#include "toolkit/classes/PropertyTable.h"

namespace toolkit {

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 65, 17);
    // The caption is still empty here, so an auto-sized label starts at the size of one blank
    // line.
    AdjustBounds();
}

const TClassInfo& TLabel::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i("TLabel", &TGraphicControl::StaticClassInfo(),
                     [](TComponent* owner) { return new TLabel(owner); });
        TPropertyTable<TLabel>(i)
            .String("Caption", &TLabel::Caption, &TLabel::SetCaption, std::string())
            .Enum<TAlignment>("Alignment", {"taLeftJustify", "taRightJustify", "taCenter"},
                              &TLabel::Alignment, &TLabel::SetAlignment, TAlignment::taLeftJustify)
            .Boolean("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, true)
            .Boolean("Transparent", &TLabel::Transparent, &TLabel::SetTransparent, false)
            .Boolean("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar, true)
            .Boolean("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false);
        return i;
    }();
    return info;
}

void TLabel::SetAutoSize(bool autoSize) {
    if (autoSize == FAutoSize) return;
    FAutoSize = autoSize;
    AdjustBounds();
}

void TLabel::SetTransparent(bool transparent) {
    if (transparent == FTransparent) return;
    FTransparent = transparent;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool show) {
    if (show == FShowAccelChar) return;
    FShowAccelChar = show;
    // Whether '&' marks an accelerator changes the text that is measured, so the bounds are
    // redone.
    AdjustBounds();
    Invalidate();
}

void TLabel::SetWordWrap(bool wrap) {
    if (wrap == FWordWrap) return;
    FWordWrap = wrap;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetAlignment(TAlignment alignment) {
    if (alignment == FAlignment) return;
    FAlignment = alignment;
    Invalidate();
}

void TLabel::Loaded() {
    // AdjustBounds does nothing while loading, so it is run once here with the loaded values.
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TLabel::TextChanged() {
    TGraphicControl::TextChanged();
    AdjustBounds();
}

void TLabel::FontChanged() {
    TGraphicControl::FontChanged();
    AdjustBounds();
}

std::uint32_t TLabel::TextFlags() const {
    std::uint32_t flags = FWordWrap ? std::uint32_t{DT_WORDBREAK} : 0u;
    if (!FShowAccelChar) flags |= DT_NOPREFIX;
    if (FAlignment == TAlignment::taRightJustify) flags |= DT_RIGHT;
    if (FAlignment == TAlignment::taCenter) flags |= DT_CENTER;
    return flags;
}

void TLabel::AdjustBounds() {
    // With AutoSize off, or while loading, the bounds are left alone.
    if (!FAutoSize || IsLoading()) return;
    // Measuring is done on a separate canvas, not the control's own.
    TCanvas measure;
    measure.SetFont(Font());
    // An empty label keeps the height of a line and the width of a blank, so it stays in sight.
    const bool empty = Caption().empty() || (FShowAccelChar && Caption() == "&");
    // With WordWrap the current width is the limit and only the height is found. Otherwise a width
    // of 0 lets DT_CALCRECT widen the rectangle to fit one line.
    TRect extent{0, 0, FWordWrap ? Width() : 0, 0};
    measure.DrawText(empty ? Caption() + " " : Caption(), extent, TextFlags() | DT_CALCRECT);
    int left = Left();
    // A right-justified, unwrapped label keeps its right edge: Left 10, Width 65 and text 40 wide
    // give left 35, so the right edge stays at 75.
    if (FAlignment == TAlignment::taRightJustify && !FWordWrap) left += Width() - extent.Width();
    SetBounds(left, Top(), extent.Width(), extent.Height());
}

void TLabel::Paint() {
    TCanvas& canvas = Canvas();
    if (!FTransparent && Color() != clNone) {
        canvas.Brush().Style = TBrushStyle::bsSolid;
        canvas.Brush().Color = Color();
        canvas.FillRect(ClientRect());
    }
    canvas.SetFont(Font());
    // A disabled label draws the caption in the highlight colour one pixel down and right first.
    // It then draws the caption again in the shadow colour at the normal place, using the DrawText
    // below.
    if (!Enabled()) {
        TFont grey = Font();
        grey.Color = clBtnHighlight;
        canvas.SetFont(grey);
        canvas.DrawText(Caption(), OffsetRect(ClientRect(), 1, 1), TextFlags());
        grey.Color = clBtnShadow;
        canvas.SetFont(grey);
    }
    canvas.DrawText(Caption(), ClientRect(), TextFlags());
}

} // namespace toolkit
