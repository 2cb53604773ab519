/*
 * Provides signed-distance helpers for drawing: circles, rounded boxes, segments and polygons, all
 * negative inside. RoundedPolygon and Superellipse turn outlines into point lists, and
 * Polygon::Distance measures against those points. DistanceField samples any distance callback
 * over a pixel grid into a Plane, skipping per-pixel work in blocks far from the edge.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double Length(Vec2 v) {
    return std::sqrt(Dot(v, v));
}

Vec2 Normalized(Vec2 v) {
    const double length = Length(v);
    // A zero vector comes back as zero instead of dividing by zero.
    return length > 0 ? v * (1 / length) : Vec2{};
}

double CircleDistance(Vec2 p, Vec2 centre, double radius) {
    return Length(p - centre) - radius;
}

double RoundBoxDistance(Vec2 p, Vec2 centre, Vec2 halfSize, double radius) {
    // q is p's offset from a box shrunk by the corner radius, folded into one quadrant. Positive
    // parts measure the distance outside; the min/max term is negative inside. For example, with
    // centre (0,0), half size (10,10), radius 0 and p = (15,0): q = (5,−10), outside = (5,0),
    // result 5.
    const Vec2 q{std::abs(p.x - centre.x) - halfSize.x + radius,
                 std::abs(p.y - centre.y) - halfSize.y + radius};
    const Vec2 outside{std::max(q.x, 0.0), std::max(q.y, 0.0)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0) - radius;
}

double RoundRectDistance(Vec2 p, double left, double top, double right, double bottom, double radius) {
    return RoundBoxDistance(p, {(left + right) / 2, (top + bottom) / 2},
                            {(right - left) / 2, (bottom - top) / 2}, radius);
}

double SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    // Projects p onto the segment, with t clamped so that points beyond either end measure to that
    // endpoint.
    const double t = std::clamp(Dot(p - a, ab) / Dot(ab, ab), 0.0, 1.0);
    return Length(p - (a + ab * t));
}

double SmoothStep(double edge0, double edge1, double x) {
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    // A cubic ease between the two edges: 0 at or below edge0, 1 at or above edge1, and 0.5
    // halfway.
    return t * t * (3 - 2 * t);
}

// Keeps the nearest squared distance over all edges, with points_[0] as the seed, so the polygon
// needs at least one point. Insideness comes from crossing parity, so either winding works. The
// sign is negative inside.
double Polygon::Distance(Vec2 p) const {
    double nearest = Dot(p - points_[0], p - points_[0]);
    bool inside = false;
    for (size_t i = 0, j = points_.size() - 1; i < points_.size(); j = i++) {
        const Vec2 edge = points_[j] - points_[i];
        const Vec2 w = p - points_[i];
        const Vec2 b = w - edge * std::clamp(Dot(w, edge) / Dot(edge, edge), 0.0, 1.0);
        nearest = std::min(nearest, Dot(b, b));
        const bool above = p.y >= points_[i].y;
        const bool below = p.y < points_[j].y;
        const bool left = edge.x * w.y > edge.y * w.x;
        // Toggles when the edge crosses p's horizontal line and p is on the matching side of it.
        // The two conditions cover upward and downward edges.
        if ((above && below && left) || (!above && !below && !left)) inside = !inside;
    }
    return (inside ? -1 : 1) * std::sqrt(nearest);
}

Polygon RoundedPolygon(std::span<const Corner> corners) {
    constexpr int ArcSteps = 10;
    std::vector<Vec2> points;
    const size_t count = corners.size();
    for (size_t i = 0; i < count; ++i) {
        const Corner& corner = corners[i];
        // Neighbours wrap around, so the first and last corners see each other.
        const Vec2 toPrevious = Normalized(corners[(i + count - 1) % count].at - corner.at);
        const Vec2 toNext = Normalized(corners[(i + 1) % count].at - corner.at);
        const double halfAngle = std::acos(std::clamp(Dot(toPrevious, toNext), -1.0, 1.0)) / 2;
        // Corners with no radius, no turn or a nearly straight angle (half angle near 90°) keep
        // their sharp point, which avoids an infinite or zero tangent length.
        if (corner.radius <= 0 || halfAngle <= 0 || halfAngle >= std::numbers::pi / 2 - 1e-9) {
            points.push_back(corner.at);
            continue;
        }
        // The arc touches each edge at radius / tan(half angle) from the corner, and its centre
        // lies radius / sin(half angle) along the bisector. For a right angle with radius 4, that
        // gives 4 and about 5.66.
        const double tangent = corner.radius / std::tan(halfAngle);
        const Vec2 start = corner.at + toPrevious * tangent;
        const Vec2 end = corner.at + toNext * tangent;
        const Vec2 centre =
            corner.at + Normalized(toPrevious + toNext) * (corner.radius / std::sin(halfAngle));
        const double from = std::atan2(start.y - centre.y, start.x - centre.x);
        double sweep = std::atan2(end.y - centre.y, end.x - centre.x) - from;
        // Brings the sweep into [−π, π] so the arc takes the short way round. Each rounded corner
        // adds ArcSteps + 1 = 11 points, both tangent points included.
        if (sweep > std::numbers::pi) sweep -= 2 * std::numbers::pi;
        if (sweep < -std::numbers::pi) sweep += 2 * std::numbers::pi;
        for (int step = 0; step <= ArcSteps; ++step) {
            const double angle = from + sweep * step / ArcSteps;
            points.push_back(centre + Vec2{std::cos(angle), std::sin(angle)} * corner.radius);
        }
    }
    return Polygon(std::move(points));
}

Polygon Superellipse(Vec2 centre, Vec2 radii, double exponent, int points) {
    std::vector<Vec2> outline;
    for (int i = 0; i < points; ++i) {
        const double t = 2 * std::numbers::pi * i / points;
        const double c = std::cos(t), s = std::sin(t);
        // The sign-preserving power 2/exponent turns the circle into a superellipse. Exponent 2
        // gives a plain ellipse, and larger exponents give squarer sides.
        const double x = std::copysign(std::pow(std::abs(c), 2 / exponent), c);
        const double y = std::copysign(std::pow(std::abs(s), 2 / exponent), s);
        outline.push_back({centre.x + radii.x * x, centre.y + radii.y * y});
    }
    return Polygon(std::move(outline));
}

Plane DistanceField(int width, int height, double band, const std::function<double(Vec2)>& shape) {
    constexpr int Block = 8;
    // No pixel centre of a block lies farther than this from the block's centre.
    const double reach = std::sqrt(2.0) * (Block - 1) / 2;
    Plane field(width, height);
    for (int top = 0; top < height; top += Block) {
        for (int left = 0; left < width; left += Block) {
            const int right = std::min(width, left + Block), bottom = std::min(height, top + Block);
            const double centre = shape({(left + right) / 2.0, (top + bottom) / 2.0});
            // A distance changes by at most the distance moved, so a block centre farther than
            // band + reach from the edge gives every pixel the same sign and a value beyond band.
            // Block adds margin. For example, band 4 gives a threshold of about 16.95.
            const bool far = std::abs(centre) > band + reach + Block;
            for (int y = top; y < bottom; ++y)
                for (int x = left; x < right; ++x) field.At(x, y) = far ? centre : shape({x + 0.5, y + 0.5});
        }
    }
    return field;
}
