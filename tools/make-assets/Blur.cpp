/*
 * Approximates a Gaussian blur of a Plane by running three rounds of horizontal then vertical box
 * passes. Each pass is a moving average kept as a running sum, so its cost does not depend on the
 * radius.
 */
#include "Blur.h"

#include <vector>

namespace {

// One box pass along a row or column of `count` values `step` apart; edges repeat outwards.
void BoxPass(Plane& plane, int radius, bool horizontal) {
    const int lines = horizontal ? plane.Height() : plane.Width();
    const int count = horizontal ? plane.Width() : plane.Height();
    // Results go to a separate buffer first, because writing them in place would change values
    // that the running sum still has to subtract.
    std::vector<double> line(count);
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> double& { return horizontal ? plane.At(i, l) : plane.At(l, i); };
        auto clamped = [&](int i) { return horizontal ? plane.Clamped(i, l) : plane.Clamped(l, i); };
        double sum = 0;
        for (int i = -radius; i <= radius; ++i) sum += clamped(i);
        for (int i = 0; i < count; ++i) {
            line[i] = sum / (2 * radius + 1);
            // Slides the window by one: adds the value entering on the right and drops the one
            // leaving on the left. Clamped reads repeat the edge values past either end.
            sum += clamped(i + radius + 1) - clamped(i - radius);
        }
        for (int i = 0; i < count; ++i) at(i) = line[i];
    }
}

} // namespace

void SoftBlur(Plane& plane, int radius) {
    if (radius <= 0) return;
    // Each box gets half the requested radius, at least 1. For example, radius 5 gives box radius
    // 2, a 5-wide window applied six times.
    const int box = radius / 2 > 0 ? radius / 2 : 1;
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(plane, box, true);
        BoxPass(plane, box, false);
    }
}
