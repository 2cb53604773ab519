/*
 * Lights a height map one pixel at a time. Central differences give the slope, and the surface
 * normal (-dx, -dy, 1) is dotted with one fixed light for the diffuse term and with the halfway
 * vector for a Blinn-Phong highlight. The albedo scales ambient plus diffuse, and the highlight
 * and emission are added on top.
 */
#include "Shading.h"

#include <algorithm>
#include <cmath>

namespace {

struct Vec3 {
    double x, y, z;
};

Vec3 Normalized(Vec3 v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / length, v.y / length, v.z / length};
}

double Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

Raster ShadeRelief(const Raster& albedo, const Plane& height, const Raster& emission) {
    constexpr double AmbientWeight = 0.34, DiffuseWeight = 0.92, SpecularWeight = 0.32, Shininess = 36;
    const Vec3 light = Normalized({-0.55, -0.75, 0.9});
    // The viewer looks straight down the z axis, so the halfway vector lies between the light and
    // (0, 0, 1).
    const Vec3 halfway = Normalized({light.x, light.y, light.z + 1});
    Raster lit(albedo.Width(), albedo.Height());
    for (int y = 0; y < albedo.Height(); ++y) {
        for (int x = 0; x < albedo.Width(); ++x) {
            // Clamped reads make edge pixels use their own height for a missing neighbour. A
            // height rising 2 per pixel gives dx = 2.
            const double dx = (height.Clamped(x + 1, y) - height.Clamped(x - 1, y)) / 2;
            const double dy = (height.Clamped(x, y + 1) - height.Clamped(x, y - 1)) / 2;
            const Vec3 normal = Normalized({-dx, -dy, 1});
            // Faces turned away from the light get no diffuse light, only the ambient part.
            const double diffuse = std::max(0.0, Dot(normal, light));
            const double specular = std::pow(std::max(0.0, Dot(normal, halfway)), Shininess) * SpecularWeight;
            lit.At(x, y) = albedo.At(x, y) * (AmbientWeight + DiffuseWeight * diffuse) +
                           Rgb{specular, specular, specular} + emission.At(x, y);
        }
    }
    return lit;
}
