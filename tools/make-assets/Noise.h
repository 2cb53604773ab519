#pragma once
// Seeded noise, so that every picture comes out the same on every run.

#include <cstdint>

// Smooth value noise on the integer lattice, values 0..1.
class ValueNoise {
public:
    explicit ValueNoise(uint32_t seed) : seed_(seed) {}

    double At(double x, double y) const;
    // Sum of octaves, each at twice the frequency and half the weight; values about 0..1.
    double Fractal(double x, double y, int octaves) const;
    // Independent value 0..1 for one lattice point: grain, star positions.
    double Hash(int32_t x, int32_t y) const;

private:
    uint32_t seed_;
};

// A small deterministic generator (SplitMix64).
class Random {
public:
    explicit Random(uint64_t seed) : state_(seed) {}
    uint64_t Next();
    // Uniform in [low, high).
    double Uniform(double low, double high);

private:
    uint64_t state_;
};
