#pragma once
// Shapes as signed distances: negative inside, positive outside, in pixels. A pixel belongs to a
// shape when the distance at its centre (x + 0.5, y + 0.5) is negative.

#include "Raster.h"

#include <functional>
#include <span>
#include <vector>

struct Vec2 {
    double x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vec2 operator-(Vec2 a, Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vec2 operator*(Vec2 a, double k) {
    return {a.x * k, a.y * k};
}
inline double Dot(Vec2 a, Vec2 b) {
    return a.x * b.x + a.y * b.y;
}
double Length(Vec2 v);
Vec2 Normalized(Vec2 v);

double CircleDistance(Vec2 p, Vec2 centre, double radius);
double RoundBoxDistance(Vec2 p, Vec2 centre, Vec2 halfSize, double radius);
// Distance to a rectangle given by its edges (left, top, right, bottom) with rounded corners.
double RoundRectDistance(Vec2 p, double left, double top, double right, double bottom, double radius);
double SegmentDistance(Vec2 p, Vec2 a, Vec2 b);
double SmoothStep(double edge0, double edge1, double x);

// A closed polygon of any winding; its distance is exact.
class Polygon {
public:
    explicit Polygon(std::vector<Vec2> points) : points_(std::move(points)) {}
    double Distance(Vec2 p) const;

private:
    std::vector<Vec2> points_;
};

// One corner of an outline and the radius of the arc that replaces it (0 keeps it sharp).
struct Corner {
    Vec2 at;
    double radius = 0;
};

// The polygon through the corners, each corner replaced by an arc tangent to its two edges.
Polygon RoundedPolygon(std::span<const Corner> corners);

// A superellipse |dx/a|^n + |dy/b|^n = 1 as a polygon of many points: a rounded, slightly
// bulging screen.
Polygon Superellipse(Vec2 centre, Vec2 radii, double exponent, int points);

// The shape's distance at every pixel centre, exact within `band` pixels of the edge. Farther
// away the sign is right and the value is beyond `band`, taken once per 8 × 8 block, which
// saves evaluating a long outline at every pixel.
Plane DistanceField(int width, int height, double band, const std::function<double(Vec2)>& shape);
