/*
 * Declares a region whose rectangle list is changed in place by union, intersection, exclusion and
 * offset, and is queried for emptiness, bounds and point membership.
 */
#pragma once

#include <vector>

#include "toolkit/canvas/Geometry.h"

namespace toolkit {

// A set of pixels kept as disjoint non-empty rectangles.
class TRegion {
public:
    TRegion() = default;
    explicit TRegion(const TRect& rect);

    const std::vector<TRect>& Rects() const { return FRects; }
    bool IsEmpty() const { return FRects.empty(); }
    TRect BoundingBox() const;
    bool Contains(TPoint p) const;

    void Clear() { FRects.clear(); }
    void Union(const TRect& rect);
    void Union(const TRegion& other);
    void Intersect(const TRect& rect);
    void Intersect(const TRegion& other);
    void Exclude(const TRect& rect);
    void Exclude(const TRegion& other);
    void Offset(int32_t dx, int32_t dy);

    friend bool operator==(const TRegion&, const TRegion&) = default;

private:
    // The defaulted equality compares this list in order, so the same pixels split into different
    // rectangles compare unequal.
    std::vector<TRect> FRects;
};

} // namespace toolkit
