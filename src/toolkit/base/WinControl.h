#pragma once
#include <optional>
#include <vector>

#include "toolkit/base/Control.h"
#include "toolkit/canvas/Region.h"

namespace toolkit {

// Key codes of KeyDown and KeyUp.
inline constexpr unsigned VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18,
                          VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
                          VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46,
                          VK_F4 = 115;

// A control with a window of its own: children (first = bottom), a hit test, an invalid region
// and a shape. Windowed siblings later in the list lie above earlier ones.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    bool IsWindowed() const override { return true; }

    // ---- children, in painting order
    const std::vector<TControl*>& Controls() const { return FControls; }
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    std::vector<TComponent*> GetChildren(const TComponent& root) const override;
    // Moves a child below its siblings.
    void SendToBack(TControl& child);

    // ---- hit test, in client coordinates: HTCLIENT takes the point, HTTRANSPARENT passes it to the
    // lower sibling or the parent.
    virtual int HitTest(TPoint client);
    // The topmost enabled, visible non-windowed child under the point, or null.
    TControl* ControlAtPos(TPoint client) const;

    // ---- shape: the part of the client area that shows and takes the mouse (none = all of it).
    // For a top-level form it is the window's shape.
    const std::optional<TRegion>& Shape() const { return FShape; }
    virtual void SetShape(std::optional<TRegion> shape);

    // ---- painting
    // Whether the window exists: the control is part of a top-level form whose window was created.
    bool HandleAllocated() const;
    void Invalidate() override;
    // Marks a rectangle in client coordinates for the next paint, without erasing.
    void InvalidateRect(const TRect& rect);
    const TRegion& InvalidRegion() const { return FInvalid; }
    // Marks a rectangle (client coordinates) for painting in this window and in every window below
    // `child` that it touches: what `child` uncovers when it hides, moves or goes.
    void InvalidateBeneath(const TRect& rect, const TControl* child);
    // Marks a rectangle in this window and in all its windowed descendants.
    void InvalidateWithChildren(const TRect& rect);
    void ValidateAll() { FInvalid.Clear(); }
    void PaintTo(TCanvas& canvas, int x, int y) override;
    // Paints the window's own face and its non-windowed children; the canvas's origin is at the
    // client (0, 0) and its clip is what needs painting.
    virtual void PaintWindow(TCanvas& canvas);
    void PaintControls(TCanvas& canvas);

    // ---- alignment of children with Align set
    void Realign();
    virtual void AlignControls(TControl* control, TRect& rect);

    // ---- keyboard
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool tabStop) { FTabStop = tabStop; }
    virtual bool CanFocus() const;
    bool Focused() const;
    void SetFocus();
    // Keys, as the application delivers them to the focused control: dropped while it is
    // disabled; otherwise the handler below runs, which raises the matching event. The result is
    // the key as the handlers left it: 0 when one of them took it.
    unsigned HandleKeyDown(unsigned key, TShiftState shift);
    char HandleKeyPress(char key);
    void HandleKeyUp(unsigned key, TShiftState shift);
    // Focus arrives or leaves.
    virtual void DoEnter();
    virtual void DoExit();

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

protected:
    virtual void KeyDown(unsigned& key, TShiftState shift);
    virtual void KeyPress(char& key);
    virtual void KeyUp(unsigned& key, TShiftState shift);

    void VisibleChanged() override;
    void ColorChanged() override;
    void FontChanged() override;
    void Resize() override;
    // A child was added or removed.
    virtual void ControlsChanged() {}

private:
    friend class TControl;
    void InsertControl(TControl* control);
    void RemoveControl(TControl* control);

    std::vector<TControl*> FControls;
    std::optional<TRegion> FShape;
    TRegion FInvalid;
    bool FTabStop = false;
    bool FAligning = false;
};

} // namespace toolkit
