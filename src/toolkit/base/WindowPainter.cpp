#include "toolkit/base/WindowPainter.h"

#include <utility>
#include <vector>

#include "toolkit/base/WinControl.h"

namespace toolkit {
namespace {

// A windowed control's own area in the form's coordinates: its rectangle cut by its shape.
TRegion OwnArea(const TWinControl& control, TPoint clientOffset) {
    TRegion area(OffsetRect(control.ClientRect(), clientOffset.X, clientOffset.Y));
    if (control.Shape()) {
        TRegion shape = *control.Shape();
        shape.Offset(clientOffset.X, clientOffset.Y);
        area.Intersect(shape);
    }
    return area;
}

struct TChildArea {
    TWinControl* Control;
    TRegion Visible;
};

// The visible regions of the windowed children, given the parent's, topmost first; `covered`
// receives their union inside the parent's visible region, which is all that is cut from it.
std::vector<TChildArea> ChildAreas(const TWinControl& parent, TPoint offset, const TRegion& parentVisible,
                                   TRegion& covered) {
    std::vector<TChildArea> areas;
    const auto& controls = parent.Controls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        auto* child = dynamic_cast<TWinControl*>(*it);
        if (!child || !child->Visible()) continue;
        TRegion inside = parentVisible;
        inside.Intersect(OwnArea(*child, {offset.X + child->Left(), offset.Y + child->Top()}));
        TRegion visible = inside;
        visible.Exclude(covered);
        covered.Union(inside);
        areas.push_back({child, std::move(visible)});
    }
    return areas;
}

// Validates a window that shows nothing of what is invalid, with its visible children. Hidden ones
// keep theirs: nothing of them was looked at.
void ClearTree(TWinControl& control) {
    control.ValidateAll();
    for (TControl* child : control.Controls())
        if (auto* windowed = dynamic_cast<TWinControl*>(child); windowed && windowed->Visible()) ClearTree(*windowed);
}

// Adds the invalid regions of `control` and of its visible windowed children, in the form's client
// coordinates.
void CollectInvalid(const TWinControl& control, TPoint offset, TRegion& damage) {
    if (!control.InvalidRegion().IsEmpty()) {
        TRegion invalid = control.InvalidRegion();
        invalid.Offset(offset.X, offset.Y);
        damage.Union(invalid);
    }
    for (TControl* child : control.Controls())
        if (auto* windowed = dynamic_cast<TWinControl*>(child); windowed && windowed->Visible())
            CollectInvalid(*windowed, {offset.X + windowed->Left(), offset.Y + windowed->Top()}, damage);
}

void PaintTree(TWinControl& control, TPoint offset, const TRegion& visible, TCanvas& canvas, TRegion& painted,
               std::exception_ptr& failure) {
    if (visible.IsEmpty()) {
        ClearTree(control);
        return;
    }
    TRegion covered;
    const std::vector<TChildArea> children = ChildAreas(control, offset, visible, covered);
    if (!control.InvalidRegion().IsEmpty()) {
        TRegion clip = control.InvalidRegion();
        clip.Offset(offset.X, offset.Y);
        clip.Intersect(visible);
        clip.Exclude(covered);
        control.ValidateAll();
        if (!clip.IsEmpty()) {
            TCanvasStateSaver saver(canvas);
            canvas.SetOrigin({0, 0});
            canvas.SetClipRegion(clip);
            canvas.SetOrigin({-offset.X, -offset.Y});
            painted.Union(clip);
            try {
                control.PaintWindow(canvas);
            } catch (...) {
                if (!failure) failure = std::current_exception();
            }
        }
    }
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        PaintTree(*it->Control, {offset.X + it->Control->Left(), offset.Y + it->Control->Top()}, it->Visible,
                  canvas, painted, failure);
}

} // namespace

TRegion PaintInvalid(TWinControl& root, TCanvas& canvas, std::exception_ptr& failure) {
    TRegion painted;
    // Nothing outside the invalid regions is painted, so the visible regions are worked out only
    // inside them: a small change in a window of complex shape stays cheap.
    TRegion visible;
    CollectInvalid(root, {0, 0}, visible);
    visible.Intersect(root.ClientRect());
    if (root.Shape()) visible.Intersect(*root.Shape());
    canvas.ResetClip();
    PaintTree(root, {0, 0}, visible, canvas, painted, failure);
    canvas.ResetClip();
    canvas.SetOrigin({0, 0});
    return painted;
}

void InvalidateTree(TWinControl& root) {
    root.Invalidate();
    for (TControl* child : root.Controls())
        if (auto* windowed = dynamic_cast<TWinControl*>(child)) InvalidateTree(*windowed);
}

} // namespace toolkit
