/*
 * Paints the slideshow pictures pixel by pixel from closed-form shapes, colour-stop gradients and
 * value noise with fixed seeds, then layers stars and titles on top. Gradient, Stars and Title are
 * the shared helpers. Stars reads the colour already under each star, so it has to run after the
 * background is painted and before any title. The planet and the lake painted after it then cover
 * or mirror those stars.
 */
#include "SlideArt.h"

#include "Blur.h"
#include "Geometry.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace slides {
namespace {

constexpr double Pi = std::numbers::pi;

double Square(double v) {
    return v * v;
}

// Gradient through colour stops at positions 0..1.
struct Stop {
    double at;
    Rgb colour;
};

// Stops must rise in position. A t below the first stop or above the last gets that end colour.
// For example, t = 0.625 against the sunset sky falls between 0.45 and 0.8, so the fraction is
// 0.175 / 0.35 = 0.5 between those two colours.
template <size_t N> Rgb Gradient(const Stop (&stops)[N], double t) {
    if (t <= stops[0].at) return stops[0].colour;
    for (size_t i = 1; i < N; ++i)
        if (t <= stops[i].at)
            return Mix(stops[i - 1].colour, stops[i].colour,
                       (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
    return stops[N - 1].colour;
}

// Text with a soft glow and a dark drop shadow, for titles over busy pictures.
void Title(Raster& picture, const Typeface& bold, const char* text, int size, double centreX, double centreY,
           Rgb colour, Rgb glow, double tracking = 1) {
    // Both planes cover the whole picture, so the text may sit anywhere on it. The layers go
    // shadow, then glow, then letters, so each one paints over the one before.
    Plane coverage(picture.Width(), picture.Height());
    bold.DrawCentred(coverage, text, size, centreX, centreY, tracking);
    Plane shadow(picture.Width(), picture.Height());
    bold.DrawCentred(shadow, text, size, centreX + 2, centreY + 2, tracking);
    SoftBlur(shadow, 3);
    picture.Paint(shadow, Rgb{0, 0, 0}, 0.7);
    Plane halo = coverage;
    SoftBlur(halo, 8);
    picture.Glow(halo, glow);
    picture.Paint(coverage, colour);
}

// Stars land uniformly over [0, width) × [0, maxY). Cubing a uniform value makes most of them
// faint, and only about a quarter of them pass the 0.45 threshold when brightness is 1.
void Stars(Raster& picture, uint64_t seed, int count, double maxY, double brightness) {
    Random random(seed);
    for (int i = 0; i < count; ++i) {
        const double x = random.Uniform(0, picture.Width()), y = random.Uniform(0, maxY);
        const double power = std::pow(random.Uniform(0, 1), 3) * brightness;
        const double tint = random.Uniform(0, 1);
        const Rgb colour = Mix(Rgb{0.7, 0.8, 1.0}, Rgb{1.0, 0.9, 0.75}, tint) * power;
        const int cx = static_cast<int>(x), cy = static_cast<int>(y);
        // Stars only show against the dark sky, not in front of a sun or a title.
        const Rgb& under = picture.At(std::min(cx, picture.Width() - 1), std::min(cy, picture.Height() - 1));
        if (under.r + under.g + under.b > 1.2) continue;
        picture.AddLight(cx, cy, colour);
        if (power > 0.45) {
            // Bright stars get a small cross of light.
            for (int d = 1; d <= 4; ++d) {
                // The arms fall off as 0.5, 0.125, 0.056 and 0.031 at one to four pixels out.
                const double fall = 0.5 / (d * d);
                for (auto [dx, dy] : {std::pair{d, 0}, {-d, 0}, {0, d}, {0, -d}})
                    picture.AddLight(cx + dx, cy + dy, colour * fall);
            }
        }
    }
}

} // namespace

// The sky is drawn above row 196 and the gridded ground below it. Both mountain ranges are laid
// over the sky side after that, and stars go in only after the whole scene so that they skip the
// bright sun.
Raster Sunset(const Typeface& bold) {
    constexpr double horizon = 196;
    constexpr Vec2 sun{205, 150};
    constexpr double sunRadius = 74;
    constexpr Stop sky[] = {{0, {0.04, 0.02, 0.14}},
                            {0.45, {0.22, 0.04, 0.36}},
                            {0.8, {0.75, 0.18, 0.45}},
                            {1, {1.0, 0.55, 0.35}}};
    const ValueNoise ridges(21);
    Raster picture(Width, Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const Vec2 p{x + 0.5, y + 0.5};
            Rgb colour;
            if (p.y < horizon) {
                colour = Gradient(sky, p.y / horizon);
                // The sun: a warm disc cut by widening bands towards its bottom.
                const double d = Length(p - sun);
                colour =
                    colour + Rgb{1.0, 0.35, 0.45} * (0.35 * std::exp(-std::max(0.0, d - sunRadius) / 26));
                if (d < sunRadius) {
                    // t runs from 0 at the top of the disc to 1 at its bottom and picks the colour
                    // from yellow to pink.
                    const double t = (p.y - (sun.y - sunRadius)) / (2 * sunRadius);
                    // Adding 200 keeps the fmod argument positive across the disc, since y − sun.y
                    // ≥ −74. Each band is then 11 rows tall.
                    const double band = std::fmod(p.y - sun.y + 200, 11.0);
                    // No gap is cut above 8 rows over the centre. Below that the gap widens: 20
                    // rows under the centre it is 1 + 28/14 = 3 dark rows out of every 11.
                    const double gap = p.y > sun.y - 8 ? 1.0 + (p.y - sun.y + 8) / 14 : 0;
                    // Gives a one-pixel anti-aliased rim to the disc.
                    const double edge = std::clamp(sunRadius - d, 0.0, 1.0);
                    if (band >= gap)
                        colour = Mix(colour, Mix(Rgb{1.0, 0.93, 0.35}, Rgb{1.0, 0.22, 0.55}, t), edge);
                }
            } else {
                // A dark plain with a neon grid running to the horizon.
                const double below = p.y - horizon;
                colour = Mix(Rgb{0.16, 0.03, 0.22}, Rgb{0.02, 0.0, 0.05}, std::min(1.0, below / 60));
                // Ground point of this pixel: depth from the row, sideways position from the column.
                const double depth = 2400 / below;
                const double rows = depth / 15, rowSlope = 2400 / (below * below) / 15;
                // columnSlope works out to 6 / below. Column lines are therefore below / 6 pixels
                // apart and vanish above row 214, where they would be under 3 px apart.
                const double columns = (p.x - Width / 2.0) * depth / 2400 * 6, columnSlope = depth / 2400 * 6;
                // Lines closer than a few pixels would only shimmer: they fade out towards the horizon.
                const double rowLine = std::exp(-Square(std::abs(rows - std::round(rows)) / rowSlope) / 0.7) *
                                       SmoothStep(3, 9, 1 / rowSlope);
                const double columnLine =
                    std::exp(-Square(std::abs(columns - std::round(columns)) / columnSlope) / 0.7) *
                    SmoothStep(3, 9, 1 / columnSlope);
                const double line = std::max(rowLine, columnLine);
                colour =
                    colour + Mix(Rgb{1.0, 0.2, 0.8}, Rgb{0.2, 0.9, 1.0}, std::min(1.0, below / 104)) * line;
                colour = colour + Rgb{0.9, 0.3, 0.5} * (0.35 * std::exp(-below / 10));
            }
            // Two mountain ranges, lower towards the middle so the sun shows.
            const double side = std::pow(std::abs(p.x - Width / 2.0) / (Width / 2.0), 0.8);
            const double far = horizon - (10 + 70 * side) * ridges.Fractal(p.x * 0.018, 3.7, 5);
            const double near = horizon - (4 + 48 * side) * ridges.Fractal(p.x * 0.03 + 40, 9.1, 5);
            // Both ranges are drawn only above the horizon. The near range is drawn second and
            // covers the far one.
            if (p.y > far && p.y < horizon) {
                colour = Mix(Rgb{0.20, 0.05, 0.30}, Rgb{0.12, 0.03, 0.2}, (p.y - far) / 60);
                // Each ridge gets a thin bright line along its top edge.
                colour = colour + Rgb{1.0, 0.4, 0.6} * (0.5 * std::exp(-(p.y - far) / 1.5));
            }
            if (p.y > near && p.y < horizon) {
                colour = Rgb{0.06, 0.01, 0.1} + Rgb{0.9, 0.3, 0.8} * (0.45 * std::exp(-(p.y - near) / 1.2));
            }
            picture.At(x, y) = colour;
        }
    }
    Stars(picture, 101, 140, horizon - 40, 1.0);
    Title(picture, bold, "KELVARON", 36, Width / 2.0, 40, Rgb{0.95, 0.97, 1.0}, Rgb{0.4, 0.7, 1.0}, 4);
    return picture;
}

// The five sine terms sum to between −5 and 5. Scaling by π/2.5 maps that onto ±2π.
Raster Plasma(const Typeface& bold) {
    Raster picture(Width, Height);
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            const double fx = x, fy = y;
            double v = std::sin(fx * 0.031) + std::sin(fy * 0.043 + 1.3) + std::sin((fx + fy) * 0.021 + 0.5) +
                       std::sin(std::sqrt(Square(fx - 300) + Square(fy - 80)) * 0.046) +
                       std::sin(std::sqrt(Square(fx - 90) + Square(fy - 240)) * 0.038 + 2.0);
            v *= Pi / 2.5;
            constexpr Stop palette[] = {{0, {0.03, 0.02, 0.20}},   {0.2, {0.30, 0.05, 0.55}},
                                        {0.4, {0.85, 0.15, 0.55}}, {0.6, {1.0, 0.55, 0.20}},
                                        {0.75, {1.0, 0.85, 0.45}}, {0.88, {0.20, 0.55, 0.80}},
                                        {1, {0.03, 0.02, 0.20}}};
            // Taking the fractional part wraps the phase into [0, 1). The palette begins and ends
            // on the same colour, so the wrap leaves no seam.
            const double t = v / (2 * Pi) - std::floor(v / (2 * Pi));
            // Faint scan lines, as on a monitor.
            picture.At(x, y) = Gradient(palette, t) * (y % 2 == 0 ? 1.0 : 0.9);
        }
    }
    // A smoked glass panel for the words.
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            // The panel spans 45..365 × 105..195 and is centred on x = 205, half the width. Both
            // title lines fall inside it.
            const double d = RoundRectDistance({x + 0.5, y + 0.5}, 45, 105, 365, 195, 16);
            if (d < 0) picture.At(x, y) = picture.At(x, y) * 0.35 + Rgb{0.02, 0.02, 0.05};
            // The light is added at every pixel but is only noticeable within about a pixel of the
            // panel border, on either side of it.
            picture.AddLight(x, y, Rgb{0.8, 0.9, 1.0} * (0.5 * std::exp(-Square(d) / 1.2)));
        }
    Title(picture, bold, "Sit back and enjoy", 24, Width / 2.0, 135, Rgb{1, 1, 1}, Rgb{0.9, 0.5, 1.0} * 0.6,
          1);
    Title(picture, bold, "the music", 24, Width / 2.0, 167, Rgb{1, 1, 1}, Rgb{0.4, 0.8, 1.0} * 0.6, 1);
    return picture;
}

// The nebula goes down first, then stars over the full height. After that each pixel is painted in
// depth order: back half of the ring, planet disc, atmosphere rim, front half of the ring.
Raster Starfield(const Typeface& bold) {
    constexpr Vec2 planet{292, 196};
    constexpr double radius = 66;
    const Vec2 light = Normalized({-0.75, -0.5});
    const ValueNoise nebula(31), bands(32);
    Raster picture(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const double cloud = nebula.Fractal(x * 0.008, y * 0.012, 6);
            const double wisp = nebula.Fractal(x * 0.02 + 7, y * 0.02 + 3, 5);
            // Glow appears only where the cloud value is above 0.35.
            const double glow = std::pow(std::max(0.0, cloud - 0.35) * 2.2, 2.0);
            picture.At(x, y) = Rgb{0.01, 0.01, 0.035} + Rgb{0.35, 0.08, 0.45} * (glow * 0.8) +
                               Rgb{0.05, 0.25, 0.4} * (std::pow(wisp, 3) * 0.9);
        }
    Stars(picture, 303, 420, Height, 1.2);

    // The ring, seen tilted: an ellipse band; its far half is hidden behind the planet.
    auto ringAt = [&](Vec2 p) {
        const Vec2 d = p - planet;
        const double c = std::cos(-0.35), s = std::sin(-0.35);
        // The offset is rotated by −0.35 rad and its second axis stretched 3.6 times. This turns
        // the tilted elliptical band into a circle, so one distance test describes it.
        const Vec2 r{d.x * c - d.y * s, (d.x * s + d.y * c) * 3.6};
        const double distance = Length(r) / radius;
        // The band spans 1.35 to 2.05 planet radii. The sine adds ringlets, and the min() fades
        // each edge over 1/12 of a radius.
        if (distance < 1.35 || distance > 2.05) return 0.0;
        return (0.55 + 0.45 * std::sin(distance * 40)) *
               std::min({1.0, (distance - 1.35) * 12, (2.05 - distance) * 12});
    };
    auto ringInFront = [&](Vec2 p) {
        const Vec2 d = p - planet;
        // Uses the same rotated axis as ringAt. The side where it is positive counts as in front
        // of the planet.
        return d.x * std::sin(-0.35) + d.y * std::cos(-0.35) > 0;
    };
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const Vec2 p{x + 0.5, y + 0.5};
            Rgb& pixel = picture.At(x, y);
            const double ring = ringAt(p);
            const Rgb ringColour = Rgb{0.85, 0.75, 0.6};
            if (ring > 0 && !ringInFront(p)) pixel = Mix(pixel, ringColour * 0.8, ring * 0.85);
            const double d = Length(p - planet);
            if (d < radius + 1) {
                // n is the unit-sphere position and z its height towards the viewer. This is what
                // makes the shading and the stripes curve with the disc.
                const Vec2 n = (p - planet) * (1 / radius);
                const double z = std::sqrt(std::max(0.0, 1 - Dot(n, n)));
                // Lit from the upper left and a little from the front.
                const double diffuse = std::max(0.0, n.x * -0.75 + n.y * -0.5 + z * 0.45 + 0.05);
                const double latitude = n.y * 1.0 + n.x * 0.35;
                const double stripes = bands.Fractal(latitude * 6, n.x * 0.8, 4);
                Rgb surface = Mix(Rgb{0.75, 0.45, 0.3}, Rgb{0.95, 0.8, 0.6}, stripes);
                surface =
                    Mix(surface, Rgb{0.55, 0.3, 0.25}, std::pow(std::abs(std::sin(latitude * 9)), 8) * 0.5);
                const double edge = std::clamp(radius - d + 0.5, 0.0, 1.0);
                pixel = Mix(pixel, surface * std::min(1.0, diffuse), edge);
            }
            // Thin atmosphere on the lit side.
            const double rim =
                std::exp(-Square(d - radius) / 10) * std::max(0.0, Dot(Normalized(p - planet), light));
            pixel = pixel + Rgb{0.3, 0.6, 1.0} * (0.6 * rim);
            if (ring > 0 && ringInFront(p)) pixel = Mix(pixel, ringColour, ring * 0.9);
        }
    Title(picture, bold, "Ready when you are", 22, 150, 48, Rgb{1, 1, 1}, Rgb{0.4, 0.6, 1.0} * 0.7, 1);
    Title(picture, bold, "press Install to begin", 13, 150, 76, Rgb{0.75, 0.85, 1.0},
          Rgb{0.3, 0.5, 1.0} * 0.4, 1);
    return picture;
}

// The sky goes into its own raster first, stars included, because the lake rows read it back
// mirrored. Hills and lake are then composed into a second raster.
Raster Farewell(const Typeface& bold) {
    constexpr double shore = 222;
    const ValueNoise curtains(41), hills(42), ripple(43);
    Raster sky(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const double t = y / shore;
            // The sky brightens with the square of the height fraction and stays clamped at its
            // lightest colour from the shore down.
            Rgb colour = Mix(Rgb{0.01, 0.02, 0.07}, Rgb{0.04, 0.16, 0.22}, std::pow(std::min(1.0, t), 2));
            // Aurora: a wavy curtain, bright at its lower edge, fading upwards in vertical rays.
            const double base =
                158 + 22 * std::sin(x * 0.017 + 0.6) + 18 * (curtains.Fractal(x * 0.01, 1.5, 4) - 0.5) * 4;
            const double above = base - y;
            if (above > -6) {
                const double rays = 0.55 + 0.45 * curtains.Fractal(x * 0.09, 7.3, 3);
                // Below its base line the curtain ends within a few pixels (cut off at 6). Above
                // the base it fades exponentially over about 75 pixels.
                const double fade = above < 0 ? std::exp(-Square(above) / 8) : std::exp(-above / 75);
                const double strength = fade * rays;
                const Rgb tone =
                    Mix(Rgb{0.2, 1.0, 0.55}, Rgb{0.6, 0.25, 0.9}, std::clamp(above / 110, 0.0, 1.0));
                colour = colour + tone * (1.0 * strength);
            }
            sky.At(x, y) = colour;
        }
    Stars(sky, 404, 220, shore, 0.8);
    Raster picture(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const double ridge =
                shore - 4 -
                30 * hills.Fractal(x * 0.012 + 3, 0.5, 5) * (0.4 + 0.6 * std::abs(x - 205.0) / 205);
            if (y < shore) {
                picture.At(x, y) = y > ridge ? Rgb{0.005, 0.012, 0.025} : sky.At(x, y);
                continue;
            }
            // The lake mirrors the sky above the hills, broken by ripples.
            const double wave = (ripple.Fractal(x * 0.05, y * 0.5, 3) - 0.5) * 6;
            // Row y mirrors row 2·shore − y, shifted by the ripple. The clamp keeps every read
            // inside the sky rows: y = 300 reads row 144, and the row at the shore reads 221.
            const int mirrored =
                std::clamp(static_cast<int>(2 * shore - y + wave), 0, static_cast<int>(shore) - 1);
            const int mx = std::clamp(x + static_cast<int>(wave), 0, Width - 1);
            // The ridge is recomputed at the shifted column so that mirrored hills stay dark
            // instead of showing sky.
            const double mirrorRidge =
                shore - 4 -
                30 * hills.Fractal(mx * 0.012 + 3, 0.5, 5) * (0.4 + 0.6 * std::abs(mx - 205.0) / 205);
            const Rgb reflected = mirrored > mirrorRidge ? Rgb{0.005, 0.012, 0.025} : sky.At(mx, mirrored);
            picture.At(x, y) = reflected * 0.7 + Rgb{0.0, 0.01, 0.02};
        }
    Title(picture, bold, "Thank you!", 34, Width / 2.0, 58, Rgb{1, 1, 1}, Rgb{0.3, 1.0, 0.6} * 0.6, 2);
    Title(picture, bold, "see you soon", 15, Width / 2.0, 94, Rgb{0.8, 0.95, 0.9}, Rgb{0.3, 0.8, 0.6} * 0.4,
          3);
    return picture;
}

} // namespace slides
