/*
 * Draws a display-only memo. Its line list calls Invalidate on every change, so editing Lines
 * repaints the control. Paint fills the background, draws a sunken border when BorderStyle is
 * bsSingle, and then lays the lines from top to bottom inside the clipped box. StaticClassInfo
 * publishes the stored properties and their defaults for descriptions.
 */
#include "toolkit/widgets/Memo.h"

#include "toolkit/classes/PropertyTable.h"
#include "toolkit/widgets/Bevel.h"

namespace toolkit {

// The TStrings callback captures this, so each change to the lines repaints this memo.
TMemo::TMemo(TComponent* owner) : TCustomControl(owner), FLines([this] { Invalidate(); }) {
    SetBounds(0, 0, 185, 89);
    SetColor(clWindow);
}

const TClassInfo& TMemo::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i("TMemo", &TCustomControl::StaticClassInfo(),
                     [](TComponent* owner) { return new TMemo(owner); });
        TPropertyTable<TMemo>(i)
            .Enum<TBorderStyle>("BorderStyle", {"bsNone", "bsSingle"}, &TMemo::BorderStyle,
                                &TMemo::SetBorderStyle, TBorderStyle::bsSingle)
            .Object("Lines", &TMemo::LinesObject)
            .Boolean("ParentColor", &TMemo::ParentColor, &TMemo::SetParentColor, false)
            .Boolean("ReadOnly", &TMemo::ReadOnly, &TMemo::SetReadOnly, false)
            .Enum<TScrollStyle>("ScrollBars", {"ssNone", "ssHorizontal", "ssVertical", "ssBoth"},
                                &TMemo::ScrollBars, &TMemo::SetScrollBars, TScrollStyle::ssNone)
            .Boolean("WordWrap", &TMemo::WordWrap, &TMemo::SetWordWrap, true);
        return i;
    }();
    return info;
}

void TMemo::SetWordWrap(bool wrap) {
    if (wrap == FWordWrap) return;
    FWordWrap = wrap;
    Invalidate();
}

void TMemo::SetBorderStyle(TBorderStyle style) {
    // Any value other than bsNone is stored as bsSingle, so the memo only ever holds these two
    // styles.
    if (style != TBorderStyle::bsNone) style = TBorderStyle::bsSingle;
    if (style == FBorderStyle) return;
    FBorderStyle = style;
    Invalidate();
}

void TMemo::Paint() {
    TCanvas& canvas = Canvas();
    TRect box = ClientRect();
    canvas.Brush().Style = TBrushStyle::bsSolid;
    canvas.Brush().Color = Color();
    // With clNone the background is left unfilled.
    if (Color() != clNone) canvas.FillRect(box);
    if (FBorderStyle == TBorderStyle::bsSingle) box = DrawSunkenBorder(canvas, box);
    // Clips to the area inside the border, so long or wrapped text stops at the edge instead of
    // painting over it.
    canvas.IntersectClipRect(box);
    canvas.SetFont(Font());
    const std::uint32_t flags = DT_NOPREFIX | DT_EXPANDTABS | (FWordWrap ? std::uint32_t{DT_WORDBREAK} : 0u);
    TRect line{box.Left + TextMargin, box.Top, box.Right - TextMargin, box.Bottom};
    for (const std::string& text : FLines.Lines()) {
        // Stops once the next line would start at or below the box's bottom.
        if (line.Top >= box.Bottom) break;
        const TRect area = line;
        // The height DrawText reports moves the next line down, so a line that wraps into several
        // rows pushes the following lines further.
        line.Top += canvas.DrawText(text, area, flags);
    }
}

} // namespace toolkit
