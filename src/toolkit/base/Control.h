#pragma once
#include <memory>
#include <string>

#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/Color.h"
#include "toolkit/canvas/Geometry.h"
#include "toolkit/classes/Component.h"
#include "toolkit/classes/Event.h"
#include "toolkit/classes/StoredFont.h"

namespace toolkit {

class TWinControl;
class TForm;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };

// What a control does by itself, as bits.
using TControlStyle = unsigned;
inline constexpr TControlStyle csAcceptsControls = 1, csCaptureMouse = 2, csClickEvents = 4, csDoubleClicks = 8,
                               csOpaque = 16;

// Answers of a windowed control's hit test.
inline constexpr int HTTRANSPARENT = -1, HTNOWHERE = 0, HTCLIENT = 1;

// A control: a rectangle on its parent. A plain TControl has no window of its own: it is painted on
// its parent beneath every windowed sibling, and the mouse reaches it through the parent.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // ---- place and size, in the parent's client coordinates (a top-level form: the screen)
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    void SetLeft(int left) { SetBounds(left, FTop, FWidth, FHeight); }
    void SetTop(int top) { SetBounds(FLeft, top, FWidth, FHeight); }
    void SetWidth(int width) { SetBounds(FLeft, FTop, width, FHeight); }
    void SetHeight(int height) { SetBounds(FLeft, FTop, FWidth, height); }
    virtual void SetBounds(int left, int top, int width, int height);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    TRect ClientRect() const { return {0, 0, FWidth, FHeight}; }
    int ClientWidth() const { return FWidth; }
    int ClientHeight() const { return FHeight; }
    void SetClientWidth(int width) { SetWidth(width); }
    void SetClientHeight(int height) { SetHeight(height); }
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign align);

    // ---- coordinates
    TPoint ClientOrigin() const; // screen point of client (0, 0)
    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;
    // The control's rectangle in screen coordinates.
    TRect WindowRect() const;
    // The top-level form this control is shown in, or null.
    TForm* TopForm() const;
    // The client origin in the top-level form's client coordinates.
    TPoint FormOffset() const;

    // ---- tree
    TWinControl* Parent() const { return FParent; }
    virtual void SetParent(TWinControl* parent);
    void SetParentComponent(TComponent* parent) override;
    virtual bool IsWindowed() const { return false; }

    // ---- state
    bool Visible() const { return FVisible; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible here and in every parent up to a visible top-level form.
    bool Showing() const;
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool enabled);
    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle style) { FControlStyle = style; }

    TColor Color() const { return FColor; }
    void SetColor(TColor color);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool parentColor);
    const TFont& Font() const { return FFont.Value(); }
    void SetFont(const TFont& font) { FFont.SetValue(font); }
    TStoredFont* FontObject() { return &FFont; }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool parentFont);
    const std::string& Caption() const { return FText; }
    void SetCaption(const std::string& caption);
    const std::string& Text() const { return FText; }
    void SetText(const std::string& text) { SetCaption(text); }
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& hint) { FHint = hint; }
    bool ShowHint() const { return FShowHint; }
    void SetShowHint(bool showHint) { FShowHint = showHint; }

    // ---- painting: marks the control's area for the next paint (nothing is erased)
    virtual void Invalidate();
    // Paints what is invalid in this control's form now, then presents it.
    void Repaint();
    void Update() { Repaint(); }
    // Paints the control at (x, y) of the canvas, inside the canvas's current clip.
    virtual void PaintTo(TCanvas& canvas, int x, int y);

    // ---- mouse input, as the dispatcher delivers it; coordinates are client coordinates. Each step
    // drops the event while the control is disabled, and a press first gives a windowed control with
    // TabStop the focus; then the control's handler below runs, which raises the matching event.
    void HandleMouseDown(TMouseButton button, TShiftState shift, int x, int y);
    void HandleMouseMove(TShiftState shift, int x, int y);
    void HandleMouseUp(TMouseButton button, TShiftState shift, int x, int y);
    void HandleClick();
    void HandleDblClick();
    // The pointer came over `source` (this control or one of its children); forwarded to the parent.
    virtual void MouseEnter(TControl* source);
    virtual void MouseLeave(TControl* source);
    bool MouseCapture() const;
    void SetMouseCapture(bool capture);

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;

protected:
    // The handlers of the steps above. Each raises its event (OnMouseDown and so on); an override
    // does its own work around the inherited call and never looks at Enabled or the focus.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    virtual void DblClick();

    // Change notifications, each after the value has changed.
    virtual void VisibleChanged();
    virtual void EnabledChanged() {}
    virtual void ColorChanged();
    virtual void FontChanged();
    virtual void TextChanged();
    // The parent's colour or font changed (for ParentColor and ParentFont).
    virtual void ParentColorChanged();
    virtual void ParentFontChanged();
    // Before and after the bounds change.
    virtual void BoundsChanging(const TRect& newBounds);
    virtual void Resize() {}
    // Paints a non-windowed control; the canvas's origin is at the control's client (0, 0).
    virtual void PaintControl(TCanvas&) {}

private:
    friend class TWinControl;

    TWinControl* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = TAlign::alNone;
    bool FVisible = true;
    bool FEnabled = true;
    TControlStyle FControlStyle = csCaptureMouse | csClickEvents | csDoubleClicks;
    TColor FColor = clBtnFace;
    bool FParentColor = true;
    TStoredFont FFont;
    bool FParentFont = true;
    bool FApplyingParentFont = false;
    std::string FText;
    std::string FHint;
    bool FShowHint = false;
};

} // namespace toolkit
