/*
 * Keeps a windowed control's child list and drives everything that walks it. List order is both
 * painting and stacking order, so painting, invalidation and alignment walk FControls forward
 * (bottom to top), and hit testing walks it backward (top to bottom). TControl, as a friend, adds
 * and removes children through InsertControl and RemoveControl, and each change calls
 * ControlsChanged. Invalidation only records rectangles in FInvalid and tells the top form it
 * needs painting; PaintTo and PaintWindow do the drawing. Focus and keys go through the global
 * Application's focused control.
 */
#include "toolkit/base/WinControl.h"

#include <algorithm>

#include "toolkit/base/Application.h"
#include "toolkit/base/Form.h"
#include "toolkit/classes/PropertyTable.h"

namespace toolkit {

// Adds the style bit to whatever TControl already set, without clearing the others.
TWinControl::TWinControl(TComponent* owner) : TControl(owner) {
    SetControlStyle(ControlStyle() | csAcceptsControls);
}

TWinControl::~TWinControl() {
    // Children still parented here go with their parent.
    while (!FControls.empty()) {
        TControl* last = FControls.back();
        FControls.pop_back();
        last->FParent = nullptr;
        delete last;
    }
    // Runs after the children are gone and clears focus only when it points at this control.
    if (Application && Application->FocusedControl() == this) Application->SetFocusedControl(nullptr);
}

const TClassInfo& TWinControl::StaticClassInfo() {
    // Built once on first use and shared by every instance.
    static const TClassInfo info = [] {
        TClassInfo i("TWinControl", &TControl::StaticClassInfo());
        TPropertyTable<TWinControl>(i)
            .Boolean("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop, false)
            .Event("OnEnter", &TWinControl::OnEnter)
            .Event("OnExit", &TWinControl::OnExit)
            .Event("OnKeyDown", &TWinControl::OnKeyDown)
            .Event("OnKeyPress", &TWinControl::OnKeyPress)
            .Event("OnKeyUp", &TWinControl::OnKeyUp);
        return i;
    }();
    return info;
}

std::vector<TComponent*> TWinControl::GetChildren(const TComponent& root) const {
    std::vector<TComponent*> children;
    for (TControl* control : FControls)
        if (control->Owner() == &root) children.push_back(control);
    return children;
}

void TWinControl::InsertControl(TControl* control) {
    FControls.push_back(control);
    ControlsChanged();
}

void TWinControl::RemoveControl(TControl* control) {
    // Removes every occurrence; ControlsChanged fires even when the control was not a child.
    FControls.erase(std::remove(FControls.begin(), FControls.end(), control), FControls.end());
    ControlsChanged();
}

// Example: children [A, B, C] with SendToBack(C) give [C, A, B]. A control that is not a child is
// ignored. Only the child's bounds are invalidated, in this window's client coordinates.
void TWinControl::SendToBack(TControl& child) {
    auto it = std::find(FControls.begin(), FControls.end(), &child);
    if (it == FControls.end()) return;
    FControls.erase(it);
    FControls.insert(FControls.begin(), &child);
    InvalidateRect(child.BoundsRect());
}

int TWinControl::HitTest(TPoint) { return HTCLIENT; }

TControl* TWinControl::ControlAtPos(TPoint client) const {
    // Walks from the end so the topmost match wins. Windowed children are skipped because they
    // have hit tests of their own.
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* control = *it;
        if (control->IsWindowed() || !control->Visible() || !control->Enabled()) continue;
        if (control->BoundsRect().Contains(client)) return control;
    }
    return nullptr;
}

void TWinControl::SetShape(std::optional<TRegion> shape) {
    FShape = std::move(shape);
    // The parent repaints the bounds, since what a changed shape uncovers shows the parent; then
    // the whole client area is marked.
    if (Parent() && Visible()) Parent()->InvalidateRect(BoundsRect());
    Invalidate();
}

bool TWinControl::HandleAllocated() const {
    const TForm* form = TopForm();
    return form && form->NativeWindow() != nullptr;
}

void TWinControl::Invalidate() { InvalidateRect(ClientRect()); }

void TWinControl::InvalidateRect(const TRect& rect) {
    // A rectangle lying wholly outside the client area leaves the region and the form untouched.
    const TRect r = IntersectRect(rect, ClientRect());
    if (r.IsEmpty()) return;
    FInvalid.Union(r);
    if (TForm* form = TopForm()) form->NeedsPaint();
}

void TWinControl::InvalidateBeneath(const TRect& rect, const TControl* child) {
    // Example: rect (10,10)-(50,50) and a visible windowed sibling below `child` at Left 5, Top 5:
    // that sibling receives (5,5)-(45,45). The loop stops at `child`, so siblings above it are
    // skipped; if `child` is not in the list, every visible windowed child is marked.
    InvalidateRect(rect);
    for (TControl* control : FControls) {
        if (control == child) break;
        auto* windowed = dynamic_cast<TWinControl*>(control);
        if (windowed && windowed->Visible())
            windowed->InvalidateWithChildren(OffsetRect(rect, -windowed->Left(), -windowed->Top()));
    }
}

void TWinControl::InvalidateWithChildren(const TRect& rect) {
    // Clipping before recursing keeps each descendant to the part its parent shows.
    const TRect r = IntersectRect(rect, ClientRect());
    if (r.IsEmpty()) return;
    InvalidateRect(r);
    for (TControl* control : FControls)
        if (auto* windowed = dynamic_cast<TWinControl*>(control); windowed && windowed->Visible())
            windowed->InvalidateWithChildren(OffsetRect(r, -windowed->Left(), -windowed->Top()));
}

void TWinControl::PaintTo(TCanvas& canvas, int x, int y) {
    TCanvasStateSaver saver(canvas);
    const TPoint origin = canvas.Origin();
    canvas.IntersectClipRect(Bounds(x, y, Width(), Height()));
    // The origin moves by (-x, -y), the same convention PaintTree uses for a child's offset, so
    // the control draws in its own client coordinates.
    canvas.SetOrigin({origin.X - x, origin.Y - y});
    if (FShape) {
        TRegion clip = canvas.ClipRegion();
        clip.Intersect(*FShape);
        canvas.SetClipRegion(clip);
    }
    PaintWindow(canvas);
    // Windowed children paint after the face, in list order, so later siblings cover earlier ones;
    // non-windowed children were already painted by PaintWindow.
    for (TControl* control : FControls)
        if (control->IsWindowed() && control->Visible()) control->PaintTo(canvas, control->Left(), control->Top());
}

void TWinControl::PaintWindow(TCanvas& canvas) {
    canvas.FillWithColor(ClientRect(), Color());
    PaintControls(canvas);
}

void TWinControl::PaintControls(TCanvas& canvas) {
    for (TControl* control : FControls)
        if (!control->IsWindowed() && control->Visible()) control->PaintTo(canvas, control->Left(), control->Top());
}

void TWinControl::Realign() {
    TRect rect = ClientRect();
    AlignControls(nullptr, rect);
}

void TWinControl::AlignControls(TControl*, TRect& rect) {
    // A call made while a pass runs returns at once, so a child's SetBounds cannot start a second
    // pass. On return `rect` holds the space left over.
    if (FAligning) return;
    FAligning = true;
    // Each edge claims space in this order. Example: a 200 x 100 client with a 20-high alTop child
    // and a 50-wide alLeft child puts the top child at (0,0) 200 x 20 and the left child at (0,20)
    // 50 x 80; an alClient child gets (50,20) 150 x 80. Hidden children take no space.
    for (TAlign align : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient}) {
        for (TControl* control : FControls) {
            if (control->Align() != align || !control->Visible()) continue;
            const int w = control->Width(), h = control->Height();
            switch (align) {
            case TAlign::alTop:
                control->SetBounds(rect.Left, rect.Top, rect.Width(), h);
                rect.Top += h;
                break;
            case TAlign::alBottom:
                control->SetBounds(rect.Left, rect.Bottom - h, rect.Width(), h);
                rect.Bottom -= h;
                break;
            case TAlign::alLeft:
                control->SetBounds(rect.Left, rect.Top, w, rect.Height());
                rect.Left += w;
                break;
            case TAlign::alRight:
                control->SetBounds(rect.Right - w, rect.Top, w, rect.Height());
                rect.Right -= w;
                break;
            // Every alClient child gets the same rectangle, which is not shrunk afterwards.
            case TAlign::alClient: control->SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height()); break;
            case TAlign::alNone: break;
            }
        }
    }
    FAligning = false;
}

void TWinControl::Resize() { Realign(); }

void TWinControl::VisibleChanged() {
    TControl::VisibleChanged();
    if (Visible()) Invalidate();
    // Walks up from the focused control; if this control is it or one of its parents, focus is
    // cleared.
    if (!Visible() && Application) {
        // Focus does not stay inside a hidden window.
        for (TWinControl* f = Application->FocusedControl(); f; f = f->Parent())
            if (f == this) {
                Application->SetFocusedControl(nullptr);
                break;
            }
    }
}

void TWinControl::ColorChanged() {
    TControl::ColorChanged();
    for (TControl* control : FControls) control->ParentColorChanged();
}

void TWinControl::FontChanged() {
    TControl::FontChanged();
    for (TControl* control : FControls) control->ParentFontChanged();
}

bool TWinControl::CanFocus() const { return Showing() && Enabled(); }

bool TWinControl::Focused() const { return Application && Application->FocusedControl() == this; }

void TWinControl::SetFocus() {
    // Does nothing when there is no Application or CanFocus refuses.
    if (Application && CanFocus()) Application->SetFocusedControl(this);
}

unsigned TWinControl::HandleKeyDown(unsigned key, TShiftState shift) {
    // `key` is a copy that KeyDown may change through its reference; a disabled control returns it
    // unchanged.
    if (Enabled()) KeyDown(key, shift);
    return key;
}

char TWinControl::HandleKeyPress(char key) {
    if (Enabled()) KeyPress(key);
    return key;
}

void TWinControl::HandleKeyUp(unsigned key, TShiftState shift) {
    if (Enabled()) KeyUp(key, shift);
}

void TWinControl::KeyDown(unsigned& key, TShiftState shift) { OnKeyDown(this, key, shift); }

void TWinControl::KeyPress(char& key) { OnKeyPress(this, key); }

void TWinControl::KeyUp(unsigned& key, TShiftState shift) { OnKeyUp(this, key, shift); }

void TWinControl::DoEnter() { OnEnter(this); }

void TWinControl::DoExit() { OnExit(this); }

} // namespace toolkit
