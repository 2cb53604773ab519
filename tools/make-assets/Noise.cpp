/*
 * Makes seeded noise that repeats exactly for a given seed. Hash scrambles a lattice point
 * together with the seed into a value in [0, 1), At blends the four hashes around a point, and
 * Fractal adds At over finer and finer octaves. Random steps a 64-bit counter and scrambles each
 * new state into one draw.
 */
#include "Noise.h"

#include <cmath>

namespace {

uint32_t Mix32(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

double Fade(double t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

} // namespace

double ValueNoise::Hash(int32_t x, int32_t y) const {
    const uint32_t h =
        Mix32(static_cast<uint32_t>(x) * 0x9E3779B1U ^ Mix32(static_cast<uint32_t>(y) + seed_));
    // The top 24 bits of the hash, divided by 2^24, give a value in [0, 1).
    return (h >> 8) / 16777216.0;
}

double ValueNoise::At(double x, double y) const {
    const double fx = std::floor(x), fy = std::floor(y);
    const auto ix = static_cast<int32_t>(fx), iy = static_cast<int32_t>(fy);
    // Fade has zero slope at 0 and 1, so neighbouring cells meet without a visible crease.
    const double tx = Fade(x - fx), ty = Fade(y - fy);
    const double top = Hash(ix, iy) + (Hash(ix + 1, iy) - Hash(ix, iy)) * tx;
    const double bottom = Hash(ix, iy + 1) + (Hash(ix + 1, iy + 1) - Hash(ix, iy + 1)) * tx;
    return top + (bottom - top) * ty;
}

double ValueNoise::Fractal(double x, double y, int octaves) const {
    double sum = 0, weight = 0.5, total = 0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += At(x, y) * weight;
        total += weight;
        x = x * 2 + 17.3;
        y = y * 2 + 5.1;
        weight *= 0.5;
    }
    // Dividing by the summed weights keeps the result near 0..1; four octaves sum to 0.9375.
    return sum / total;
}

uint64_t Random::Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double Random::Uniform(double low, double high) {
    // The top 53 bits divided by 2^53 give a fraction in [0, 1), so high itself is never returned.
    return low + (high - low) * ((Next() >> 11) / 9007199254740992.0);
}
