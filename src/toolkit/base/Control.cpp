/*
 * Base behaviour of every control: bounds in the parent's coordinates, placement in the parent's
 * child list, and repaint requests sent to the parent as rectangles. Colour and font are copied
 * from the parent while ParentColor or ParentFont holds, and mouse steps are filtered by Enabled
 * before the overridable handlers raise the events. StaticClassInfo publishes the properties and
 * events by name for the stored form description. SetBounds, SetParent, SetVisible and the
 * destructor all invalidate the old area beneath the control before it changes, so the parent and
 * the siblings paint over what it covered.
 */
#include "toolkit/base/Control.h"

#include "toolkit/base/Application.h"
#include "toolkit/base/Form.h"
#include "toolkit/base/MouseDispatcher.h"
#include "toolkit/base/WinControl.h"
#include "toolkit/classes/PropertyTable.h"

namespace toolkit {

// The stored font gets a callback that runs FontChanged.
TControl::TControl(TComponent* owner) : TComponent(owner), FFont([this] { FontChanged(); }) {}

TControl::~TControl() {
    // The application is told first, so the mouse dispatcher and the focus never keep a pointer to
    // this control.
    if (Application) Application->ControlDestroying(*this);
    if (FParent) {
        if (FVisible) FParent->InvalidateBeneath(BoundsRect(), this);
        FParent->RemoveControl(this);
    }
}

const TClassInfo& TControl::StaticClassInfo() {
    // Built once, on the first call, then shared by every TControl.
    static const TClassInfo info = [] {
        TClassInfo i("TControl", &TComponent::StaticClassInfo());
        TPropertyTable<TControl>(i)
            .Integer("Left", &TControl::Left, &TControl::SetLeft)
            .Integer("Top", &TControl::Top, &TControl::SetTop)
            .Integer("Width", &TControl::Width, &TControl::SetWidth)
            .Integer("Height", &TControl::Height, &TControl::SetHeight)
            .Enum<TAlign>("Align", {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"}, &TControl::Align,
                          &TControl::SetAlign, TAlign::alNone)
            .Color("Color", &TControl::Color, &TControl::SetColor)
            .StoredIf([](const TControl& c) { return !c.ParentColor(); })
            .Boolean("ParentColor", &TControl::ParentColor, &TControl::SetParentColor, true)
            .Object("Font", &TControl::FontObject)
            .StoredIf([](const TControl& c) { return !c.ParentFont(); })
            .Boolean("ParentFont", &TControl::ParentFont, &TControl::SetParentFont, true)
            .Boolean("Visible", &TControl::Visible, &TControl::SetVisible, true)
            .Boolean("Enabled", &TControl::Enabled, &TControl::SetEnabled, true)
            .String("Hint", &TControl::Hint, &TControl::SetHint, std::string())
            .Boolean("ShowHint", &TControl::ShowHint, &TControl::SetShowHint, false)
            .Event("OnClick", &TControl::OnClick)
            .Event("OnDblClick", &TControl::OnDblClick)
            .Event("OnMouseDown", &TControl::OnMouseDown)
            .Event("OnMouseMove", &TControl::OnMouseMove)
            .Event("OnMouseUp", &TControl::OnMouseUp);
        return i;
    }();
    return info;
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Negative sizes clamp to zero: SetBounds(10, 20, -5, 30) gives a 0-by-30 control.
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (left == FLeft && top == FTop && width == FWidth && height == FHeight) return;
    const TRect newBounds = Bounds(left, top, width, height);
    // BoundsChanging sees the new rectangle while the fields still hold the old one.
    BoundsChanging(newBounds);
    const bool resized = width != FWidth || height != FHeight;
    // What was under the old rectangle must be painted again by the parent and the siblings.
    if (FParent && FVisible) FParent->InvalidateBeneath(BoundsRect(), this);
    FLeft = left;
    FTop = top;
    FWidth = width;
    FHeight = height;
    Invalidate();
    // A pure move, such as changing only Left, skips Resize.
    if (resized) Resize();
    // An aligned control's new size feeds the parent's layout, which may reposition it again.
    if (FParent && FAlign != TAlign::alNone) FParent->Realign();
}

void TControl::BoundsChanging(const TRect&) {}

void TControl::SetAlign(TAlign align) {
    if (align == FAlign) return;
    FAlign = align;
    if (FParent) FParent->Realign();
}

TPoint TControl::ClientOrigin() const {
    // A control without a parent is a top-level form whose Left and Top are screen coordinates.
    // For example, a form at (100, 50) holding a panel at (10, 10) holding a control at (5, 5)
    // gives (115, 65).
    if (!FParent) return {FLeft, FTop};
    const TPoint parent = FParent->ClientOrigin();
    return {parent.X + FLeft, parent.Y + FTop};
}

TPoint TControl::ClientToScreen(TPoint p) const {
    const TPoint origin = ClientOrigin();
    return {p.X + origin.X, p.Y + origin.Y};
}

TPoint TControl::ScreenToClient(TPoint p) const {
    const TPoint origin = ClientOrigin();
    return {p.X - origin.X, p.Y - origin.Y};
}

TRect TControl::WindowRect() const {
    const TPoint origin = ClientOrigin();
    return Bounds(origin.X, origin.Y, FWidth, FHeight);
}

TForm* TControl::TopForm() const {
    const TControl* c = this;
    while (c->FParent) c = c->FParent;
    // The root may be a plain control that is not yet placed on a form; the cast then gives null.
    auto* form = dynamic_cast<const TForm*>(c);
    return const_cast<TForm*>(form);
}

TPoint TControl::FormOffset() const {
    TPoint offset{0, 0};
    // The root's own position is left out. For a button at (5, 5) on a panel at (10, 10) on a
    // form, the offset is (15, 15).
    for (const TControl* c = this; c->FParent; c = c->FParent) {
        offset.X += c->FLeft;
        offset.Y += c->FTop;
    }
    return offset;
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == FParent) return;
    // Only the direct self-parent case is refused here.
    if (parent == this) throw Exception("A control cannot be its own parent");
    if (FParent) {
        if (FVisible) FParent->InvalidateBeneath(BoundsRect(), this);
        FParent->RemoveControl(this);
    }
    // Cleared before the insert and set only after it succeeds, so if InsertControl throws, the
    // control is left with no parent rather than pointing at its old one.
    FParent = nullptr;
    if (parent) {
        parent->InsertControl(this);
        FParent = parent;
        // A newly parented control picks up the parent's colour and font if it inherits them.
        if (FParentColor) ParentColorChanged();
        if (FParentFont) ParentFontChanged();
        if (FAlign != TAlign::alNone) FParent->Realign();
        Invalidate();
    }
}

void TControl::SetParentComponent(TComponent* parent) {
    // A component that is not a windowed control is ignored as a parent.
    if (auto* control = dynamic_cast<TWinControl*>(parent)) SetParent(control);
}

void TControl::SetVisible(bool visible) {
    if (visible == FVisible) return;
    FVisible = visible;
    VisibleChanged();
}

void TControl::VisibleChanged() {
    // The same rectangle is invalidated whether the control was shown or hidden, so the parent
    // repaints that area either way.
    if (FParent) FParent->InvalidateBeneath(BoundsRect(), this);
    if (FParent && FAlign != TAlign::alNone) FParent->Realign();
}

bool TControl::Showing() const {
    for (const TControl* c = this; c; c = c->FParent)
        if (!c->FVisible) return false;
    return TopForm() != nullptr;
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == FEnabled) return;
    FEnabled = enabled;
    EnabledChanged();
    // Invalidated after the notification so the enabled or disabled look is painted.
    Invalidate();
}

void TControl::SetColor(TColor color) {
    // Setting any colour, even the current one, stops inheriting the parent's colour.
    FParentColor = false;
    if (color == FColor) return;
    FColor = color;
    ColorChanged();
}

void TControl::ColorChanged() { Invalidate(); }

void TControl::SetParentColor(bool parentColor) {
    if (parentColor == FParentColor) return;
    FParentColor = parentColor;
    if (FParentColor && FParent) ParentColorChanged();
}

void TControl::ParentColorChanged() {
    // This does nothing unless the control inherits its colour and has a parent; an equal colour
    // causes no repaint.
    if (!FParentColor || !FParent) return;
    if (FParent->Color() == FColor) return;
    FColor = FParent->Color();
    ColorChanged();
}

void TControl::FontChanged() {
    // An edit made while the parent's font is being copied keeps ParentFont on; any other font
    // edit turns it off.
    if (!FApplyingParentFont) FParentFont = false;
    Invalidate();
}

void TControl::SetParentFont(bool parentFont) {
    if (parentFont == FParentFont) return;
    FParentFont = parentFont;
    if (FParentFont && FParent) ParentFontChanged();
}

void TControl::ParentFontChanged() {
    if (!FParentFont || !FParent) return;
    // The flag marks the copy as inherited for FontChanged, which SetValue triggers through the
    // callback.
    FApplyingParentFont = true;
    FFont.SetValue(FParent->Font());
    FApplyingParentFont = false;
}

void TControl::SetCaption(const std::string& caption) {
    if (caption == FText) return;
    FText = caption;
    TextChanged();
}

void TControl::TextChanged() { Invalidate(); }

void TControl::Invalidate() {
    // The request goes to the parent in its coordinates; an unparented or hidden control marks
    // nothing.
    if (FParent && FVisible) FParent->InvalidateRect(BoundsRect());
}

void TControl::Repaint() {
    // This paints everything pending in the top form, not just this control, and does nothing when
    // there is no form.
    if (TForm* form = TopForm()) form->PaintPending();
}

void TControl::PaintTo(TCanvas& canvas, int x, int y) {
    // The saver restores the caller's clip and origin when this method returns.
    TCanvasStateSaver saver(canvas);
    const TPoint origin = canvas.Origin();
    canvas.IntersectClipRect(Bounds(x, y, FWidth, FHeight));
    // The origin is shifted by (x, y), so PaintControl draws from its own client (0, 0) into the
    // rectangle clipped above.
    canvas.SetOrigin({origin.X - x, origin.Y - y});
    PaintControl(canvas);
}

void TControl::HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (!Enabled()) return;
    // The focus moves before MouseDown runs, so the handler and OnMouseDown already see the
    // control focused.
    if (auto* windowed = dynamic_cast<TWinControl*>(this); windowed && windowed->TabStop() && !windowed->Focused())
        windowed->SetFocus();
    MouseDown(button, shift, x, y);
}

void TControl::HandleMouseMove(TShiftState shift, int x, int y) {
    if (Enabled()) MouseMove(shift, x, y);
}

void TControl::HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (Enabled()) MouseUp(button, shift, x, y);
}

void TControl::HandleClick() {
    if (Enabled()) Click();
}

void TControl::HandleDblClick() {
    if (Enabled()) DblClick();
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) { OnMouseMove(this, shift, x, y); }

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) { OnMouseUp(this, button, shift, x, y); }

void TControl::Click() { OnClick(this); }

void TControl::DblClick() { OnDblClick(this); }

void TControl::MouseEnter(TControl* source) {
    // The original source is passed up unchanged, so every ancestor learns which control the
    // pointer entered.
    if (FParent) FParent->MouseEnter(source);
}

void TControl::MouseLeave(TControl* source) {
    if (FParent) FParent->MouseLeave(source);
}

// Without an application, no control holds the capture.
bool TControl::MouseCapture() const { return Application && Application->Mouse().Capture() == this; }

void TControl::SetMouseCapture(bool capture) {
    if (!Application) return;
    // Releasing is done only by the holder, so SetMouseCapture(false) on another control leaves
    // the current capture alone.
    if (capture)
        Application->Mouse().SetCapture(this);
    else if (MouseCapture())
        Application->Mouse().ReleaseCapture();
}

} // namespace toolkit
