#include "toolkit/canvas/Region.h"

#include <algorithm>

namespace toolkit {

namespace {

// Appends the parts of `from` outside `cut` (at most four rectangles).
void AppendDifference(const TRect& from, const TRect& cut, std::vector<TRect>& out) {
    const TRect common = IntersectRect(from, cut);
    if (common.IsEmpty()) {
        out.push_back(from);
        return;
    }
    if (from.Top < common.Top) out.push_back({from.Left, from.Top, from.Right, common.Top});
    if (common.Bottom < from.Bottom) out.push_back({from.Left, common.Bottom, from.Right, from.Bottom});
    if (from.Left < common.Left) out.push_back({from.Left, common.Top, common.Left, common.Bottom});
    if (common.Right < from.Right) out.push_back({common.Right, common.Top, from.Right, common.Bottom});
}

// Joins rectangles that lie one on top of the other with the same left and right edges. Cutting a
// region of many rows (a shape) to a rectangle leaves stacks of them that are one rectangle.
void JoinStacked(std::vector<TRect>& rects) {
    if (rects.size() < 2) return;
    std::sort(rects.begin(), rects.end(), [](const TRect& a, const TRect& b) {
        if (a.Left != b.Left) return a.Left < b.Left;
        if (a.Right != b.Right) return a.Right < b.Right;
        return a.Top < b.Top;
    });
    std::size_t kept = 0;
    for (std::size_t i = 1; i < rects.size(); ++i) {
        TRect& last = rects[kept];
        const TRect& next = rects[i];
        if (next.Left == last.Left && next.Right == last.Right && next.Top == last.Bottom)
            last.Bottom = next.Bottom;
        else
            rects[++kept] = next;
    }
    rects.resize(kept + 1);
}

} // namespace

TRegion::TRegion(const TRect& rect) {
    if (!rect.IsEmpty()) FRects.push_back(rect);
}

TRect TRegion::BoundingBox() const {
    TRect box;
    for (const TRect& r : FRects) box = UnionRect(box, r);
    return box;
}

bool TRegion::Contains(TPoint p) const {
    for (const TRect& r : FRects)
        if (r.Contains(p)) return true;
    return false;
}

void TRegion::Union(const TRect& rect) {
    if (rect.IsEmpty()) return;
    // Keep the rectangles disjoint: add only the parts of `rect` not yet covered.
    std::vector<TRect> pieces{rect}, rest;
    for (const TRect& existing : FRects) {
        // The pieces lie inside rect: a rectangle apart from it cuts none of them.
        if (IntersectRect(existing, rect).IsEmpty()) continue;
        rest.clear();
        for (const TRect& piece : pieces) AppendDifference(piece, existing, rest);
        pieces.swap(rest);
        if (pieces.empty()) return;
    }
    FRects.insert(FRects.end(), pieces.begin(), pieces.end());
}

void TRegion::Union(const TRegion& other) {
    for (const TRect& r : other.FRects) Union(r);
}

void TRegion::Intersect(const TRect& rect) {
    std::vector<TRect> kept;
    for (const TRect& r : FRects) {
        const TRect common = IntersectRect(r, rect);
        if (!common.IsEmpty()) kept.push_back(common);
    }
    JoinStacked(kept);
    FRects.swap(kept);
}

void TRegion::Intersect(const TRegion& other) {
    std::vector<TRect> kept;
    for (const TRect& a : FRects)
        for (const TRect& b : other.FRects) {
            const TRect common = IntersectRect(a, b);
            if (!common.IsEmpty()) kept.push_back(common);
        }
    JoinStacked(kept);
    FRects.swap(kept);
}

void TRegion::Exclude(const TRect& rect) {
    if (rect.IsEmpty() || IntersectRect(rect, BoundingBox()).IsEmpty()) return;
    std::vector<TRect> kept;
    for (const TRect& r : FRects) AppendDifference(r, rect, kept);
    FRects.swap(kept);
}

void TRegion::Exclude(const TRegion& other) {
    TRect box = BoundingBox();
    for (const TRect& r : other.FRects) {
        // Most of a shape's rows miss a small region altogether.
        if (IntersectRect(r, box).IsEmpty()) continue;
        Exclude(r);
        box = BoundingBox();
    }
}

void TRegion::Offset(int32_t dx, int32_t dy) {
    for (TRect& r : FRects) r = OffsetRect(r, dx, dy);
}

} // namespace toolkit
