/*
 * Draws a panel. The constructor gives it a default size and its own colour. StaticClassInfo
 * publishes the bevels, the caption and ParentColor for descriptions. Paint fills the background,
 * draws the outer bevel, then the inner bevel inside the area the outer one leaves, and centres
 * the caption over the whole client area.
 */
#include "toolkit/widgets/Panel.h"

#include "toolkit/classes/PropertyTable.h"
#include "toolkit/widgets/Bevel.h"

namespace toolkit {
namespace {

const std::vector<std::string> BevelNames{"bvNone", "bvLowered", "bvRaised", "bvSpace"};

// Each case returns the rectangle left inside the edge it drew, which lets the inner bevel nest
// inside the outer one. bvSpace draws its edge in the face colour, so it takes up room without
// showing, and bvNone returns the rectangle unchanged.
TRect DrawBevel(TCanvas& canvas, const TRect& rect, TPanelBevel bevel, TColor face) {
    switch (bevel) {
    case TPanelBevel::bvNone:
        return rect;
    case TPanelBevel::bvLowered:
        return DrawEdge(canvas, rect, clBtnShadow, clBtnHighlight);
    case TPanelBevel::bvRaised:
        return DrawEdge(canvas, rect, clBtnHighlight, clBtnShadow);
    case TPanelBevel::bvSpace:
        return DrawEdge(canvas, rect, face, face);
    }
    // Reached only for a value outside the enum's four names.
    return rect;
}

} // namespace

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 185, 41);
    // The panel starts with its own colour rather than its parent's, which matches the description
    // default of false.
    SetParentColor(false);
}

const TClassInfo& TPanel::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i("TPanel", &TCustomControl::StaticClassInfo(),
                     [](TComponent* owner) { return new TPanel(owner); });
        TPropertyTable<TPanel>(i)
            .Enum<TPanelBevel>("BevelOuter", BevelNames, &TPanel::BevelOuter, &TPanel::SetBevelOuter,
                               TPanelBevel::bvRaised)
            .Enum<TPanelBevel>("BevelInner", BevelNames, &TPanel::BevelInner, &TPanel::SetBevelInner,
                               TPanelBevel::bvNone)
            .String("Caption", &TPanel::Caption, &TPanel::SetCaption, std::string())
            .Boolean("ParentColor", &TPanel::ParentColor, &TPanel::SetParentColor, false);
        return i;
    }();
    return info;
}

void TPanel::SetBevelOuter(TPanelBevel bevel) {
    // Returns early so that setting the same value does not repaint.
    if (bevel == FBevelOuter) return;
    FBevelOuter = bevel;
    Invalidate();
}

void TPanel::SetBevelInner(TPanelBevel bevel) {
    if (bevel == FBevelInner) return;
    FBevelInner = bevel;
    Invalidate();
}

void TPanel::Paint() {
    TCanvas& canvas = Canvas();
    canvas.Brush().Style = TBrushStyle::bsSolid;
    canvas.Brush().Color = Color();
    if (Color() != clNone) canvas.FillRect(ClientRect());
    const TRect inner = DrawBevel(canvas, ClientRect(), FBevelOuter, Color());
    // The rectangle this returns is not used: the caption is centred over the full client area,
    // not the area inside the bevels.
    DrawBevel(canvas, inner, FBevelInner, Color());
    if (!Caption().empty()) {
        canvas.SetFont(Font());
        canvas.DrawText(Caption(), ClientRect(), DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
}

} // namespace toolkit
