/*
 * Paints the device skin. The constructor builds signed distance fields for the housing outline
 * and the screen, negative inside. Paint hands these fields to a new SkinPainter, which draws each
 * part into height, albedo and emission layers in a fixed order, lights them with ShadeRelief and
 * clears everything outside the outline. The masks are read from the same fields, so the window
 * shape matches the painted housing.
 */
#include "SkinArt.h"

#include "Blur.h"
#include "Noise.h"
#include "Shading.h"

#include <algorithm>
#include <cmath>

namespace skin {
namespace {

// The housing's outline, clockwise; its extremes are the window shape's bounds (5, 30)-(566, 479),
// the top row being the antenna's tip, 146 to 152.
constexpr Corner Housing[] = {
    {{40, 58}, 16},   {{146, 58}, 0},   {{146, 30}, 0},  {{153, 30}, 0},  {{153, 58}, 0},  {{214, 58}, 6},
    {{238, 38}, 8},   {{445, 38}, 8},   {{469, 58}, 6},  {{528, 58}, 22}, {{566, 96}, 14}, {{566, 452}, 16},
    {{539, 479}, 16}, {{158, 479}, 16}, {{80, 401}, 14}, {{5, 296}, 14},  {{5, 206}, 14},  {{40, 150}, 10},
};

// The screen: a softly bulging rectangle whose extremes are (139, 152)-(544, 448).
constexpr Vec2 ScreenCentre{341.5, 300};
constexpr Vec2 ScreenRadii{202.5, 148};
constexpr double ScreenRoundness = 5;

// Everything drawn from the two distance fields looks no further than this from an edge.
constexpr double ExactBand = 30;

constexpr double HousingHeight = 7; // relief height of the housing's flat top
constexpr double ScreenDepth = 6;   // how far the screen lies below it
constexpr double SocketDepth = 2.5; // key sockets
constexpr double KeyRise = 3.2;     // keys above their socket floor

constexpr Rgb Cyan{0.30, 0.88, 1.0};
constexpr Rgb Amber{1.0, 0.62, 0.18};

double Square(double v) {
    return v * v;
}

struct Spot {
    Vec2 at;
    double radius;
};

// Screws at the panel corners.
constexpr Spot Rivets[] = {
    {{58, 76}, 4},    {{553, 116}, 4},  {{553, 432}, 4},   {{520, 464}, 4},  {{176, 464}, 4},
    {{22, 222}, 3.5}, {{22, 282}, 3.5}, {{118, 216}, 3.5}, {{60, 158}, 3.5},
};

// Each LED's label is drawn beside it by PaintLabels.
struct Led {
    Vec2 at;
    Rgb colour;
    const char* label;
};

constexpr Led Leds[] = {
    {{202, 464}, {0.35, 1.0, 0.45}, "PWR"},
    {{248, 464}, Amber, "DSK"},
    {{294, 464}, Cyan, "NET"},
};

// Holds the three layers for one painting. Each Paint step reads and changes height_, albedo_ and
// emission_ in place, so the order of calls in Paint decides which part covers which. The layers
// are only zeroed when the painter is built.
class SkinPainter {
public:
    // Keeps references to the fields and the typeface, so these must outlive the painter.
    // SkinArt::Paint uses the painter only as a temporary.
    SkinPainter(const Plane& outline, const Plane& screen, const Typeface& bold, KeyLight keys)
        : outline_(outline), screen_(screen), bold_(bold), keys_(keys) {}

    // The housing comes first because it assigns height and albedo outright, while the later steps
    // add to or blend with what is already there. The keys come last because they pull the height
    // toward their socket floor and overwrite the emission inside each socket. Edges are finished
    // on the lit result.
    Raster Paint() {
        PaintHousing();
        PaintScreen();
        PaintAntenna();
        PaintLogo();
        PaintGrilles();
        PaintMeter();
        PaintRivets();
        PaintLeds();
        PaintLabels();
        for (const ButtonSpot& spot : Buttons) PaintKey(spot);
        Raster lit = ShadeRelief(albedo_, height_, emission_);
        FinishEdges(lit);
        return lit;
    }

private:
    // The outline field is negative inside the housing.
    bool Inside(int x, int y) const { return outline_.At(x, y) < 0; }

    void PaintHousing() {
        const ValueNoise brush(11), grain(12);
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                if (!Inside(x, y)) continue;
                // depth is the distance inward from the housing's edge.
                const double depth = -outline_.At(x, y);
                const double rise = 1 - std::min(depth, HousingHeight) / HousingHeight;
                // This gives a rounded bevel: depth 0 gives rise 1 and h 0, depth 3.5 gives rise
                // 0.5 and h ≈ 6.06, and any depth of 7 or more gives the flat 7.
                double h = HousingHeight * std::sqrt(1 - rise * rise);
                // This is a dip 1.3 deep, centred 13 px in from the edge. At 1 px either side it
                // falls to about 0.52.
                h -= 1.3 * std::exp(-Square(depth - 13) / 1.1); // panel seam along the edge
                height_.At(x, y) = h;

                // The metal darkens from the top of the picture to the bottom.
                const double t = static_cast<double>(y) / Height;
                Rgb metal = Mix(Rgb{0.40, 0.43, 0.50}, Rgb{0.21, 0.23, 0.29}, t);
                // Noise that changes slowly along x and quickly along y draws long horizontal
                // brush streaks.
                const double streak = brush.Fractal(x * 0.012, y * 0.45, 4) - 0.5;
                const double speck = grain.Hash(x, y) - 0.5;
                // The streaks vary the brightness by up to about ±6%, and the per-pixel grain by
                // up to ±2.5%.
                metal = metal * (1 + 0.12 * streak + 0.05 * speck);
                albedo_.At(x, y) = metal;
            }
        }
    }

    void PaintScreen() {
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                if (!Inside(x, y)) continue;
                const double s = screen_.At(x, y);
                // Only the glass and the 20 px around it are touched.
                if (s > 20) continue;
                double& h = height_.At(x, y);
                if (s < 0) {
                    // The glass sits at 7 - 6 = 1, below the housing's flat top.
                    h = HousingHeight - ScreenDepth;
                    // Dark glass with a faint sheen towards the upper left.
                    const double sheen = std::max(0.0, 1 - Length(Vec2{x - 230.0, y - 190.0}) / 260);
                    albedo_.At(x, y) = Rgb{0.015, 0.03, 0.04} + Rgb{0.03, 0.05, 0.06} * sheen;
                    // The cyan glow is 0.10 at the glass edge and fades inward, down to about
                    // 0.037 at 3 px in.
                    emission_.At(x, y) = Cyan * (0.10 * std::exp(s / 3));
                    continue;
                }
                // Sloped bezel down to the glass, then a raised lip around it.
                h -= ScreenDepth * (1 - SmoothStep(0, 10, s));
                // The lip peaks 2.2 high at 13 px from the glass and is still about 0.49 at 10 and
                // 16 px.
                h += 2.2 * std::exp(-Square(s - 13) / 6);
                // The bezel's inner 10 px darken the housing metal, by a factor from 0.45 at the
                // glass up to 0.81 at 9 px.
                if (s < 10) albedo_.At(x, y) = albedo_.At(x, y) * (0.45 + 0.04 * s);
                // This edge glow adds to the emission and falls from 0.38 at the glass to about
                // 0.14 at 2.2 px.
                emission_.At(x, y) = emission_.At(x, y) + Cyan * (0.38 * std::exp(-s / 2.2));
            }
        }
    }

    void PaintAntenna() {
        for (int y = 30; y < 66; ++y) {
            for (int x = 140; x < 160; ++x) {
                if (!Inside(x, y)) continue;
                const Vec2 p{x + 0.5, y + 0.5};
                if (y < 58) {
                    // A round mast: shaded across its width by its own curvature.
                    const double across = (p.x - 149.5) / 3.5;
                    height_.At(x, y) = 4 + 3 * std::sqrt(std::max(0.0, 1 - across * across));
                    albedo_.At(x, y) = Rgb{0.50, 0.53, 0.58};
                }
                // The tip's red covers the mast colour set just above. Its glow grows from 0.55 at
                // y = 37 to 0.65 at y = 30.
                if (y < 37) {
                    albedo_.At(x, y) = Rgb{0.6, 0.12, 0.08};
                    emission_.At(x, y) = Rgb{1.0, 0.28, 0.12} * (0.55 + 0.1 * (37 - y) / 7.0);
                }
            }
        }
        // The mast's collar on the housing.
        const Vec2 collar{149.5, 64};
        for (int y = 54; y < 75; ++y)
            for (int x = 139; x < 161; ++x) {
                const double d = CircleDistance({x + 0.5, y + 0.5}, collar, 8);
                // Inside the collar's radius of 8, the rise reaches its full 2.5 at 2.5 px in from
                // the collar's edge.
                if (d < 0 && Inside(x, y)) height_.At(x, y) += 2.5 * std::sqrt(std::min(1.0, -d / 2.5));
            }
        // Red light spilling from the tip onto the header.
        for (int y = 30; y < 70; ++y)
            for (int x = 130; x < 170; ++x) {
                if (!Inside(x, y)) continue;
                // The spill is centred on the tip at (149.5, 33). It is 0.22 there and falls by e
                // every 6 px.
                const double distance = Length(Vec2{x + 0.5 - 149.5, y + 0.5 - 33.0});
                emission_.At(x, y) =
                    emission_.At(x, y) + Rgb{1.0, 0.25, 0.1} * (0.22 * std::exp(-distance / 6));
            }
    }

    void PaintLogo() {
        constexpr double left = 242, top = 45, right = 441, bottom = 85;
        // The loop box reaches 12 px beyond the plate sideways and 7 px beyond it vertically,
        // which covers the 1.5 px edge blend.
        for (int y = 38; y < 92; ++y)
            for (int x = 230; x < 452; ++x) {
                const double d = RoundRectDistance({x + 0.5, y + 0.5}, left, top, right, bottom, 9);
                if (d >= 1.5 || !Inside(x, y)) continue;
                // The recess blends in over 1.5 px on either side of the plate's edge, to a full
                // depth of 2.2.
                height_.At(x, y) -= 2.2 * SmoothStep(1.5, -1.5, d);
                if (d < 0) albedo_.At(x, y) = Rgb{0.03, 0.05, 0.07};
            }
        // The lettering lives in a plane around the plate, with room for its glow.
        constexpr int AreaLeft = 222, AreaTop = 30, AreaWidth = 240, AreaHeight = 70;
        Plane text(AreaWidth, AreaHeight);
        // The text centre inside the plane is (341.5 - 222, 65 - 30) = (119.5, 35).
        bold_.DrawCentred(text, "KELVARON", 27, (left + right) / 2 - AreaLeft, (top + bottom) / 2 - AreaTop,
                          3);
        // The halo is copied before blurring, so the sharp text stays for the inner glow and for
        // the paint.
        Plane halo = text;
        SoftBlur(halo, 7);
        emission_.Glow(halo, Cyan * 0.9, AreaLeft, AreaTop);
        emission_.Glow(text, Rgb{0.55, 0.95, 1.0}, AreaLeft, AreaTop);
        albedo_.Paint(text, Rgb{0.2, 0.3, 0.3}, 1, AreaLeft, AreaTop);
    }

    void PaintGrilles() {
        // Speaker on the left wing: holes in rings.
        const Vec2 speaker{86, 190};
        for (int ring = 0; ring <= 3; ++ring) {
            // Ring 0 has one centre hole and ring k has 6k holes at radius 8.5k, so 37 holes in
            // all. Each ring is turned by a further 0.4 radians.
            const int holes = ring == 0 ? 1 : 6 * ring;
            for (int i = 0; i < holes; ++i) {
                const double angle = 2 * 3.14159265358979 * i / holes + ring * 0.4;
                Hole(speaker + Vec2{std::cos(angle), std::sin(angle)} * (ring * 8.5), 2.6);
            }
        }
        // At radius 32, the trim lies outside the outer holes, which reach 25.5 + 2.6 = 28.1.
        Ring(speaker, 32);
        // Vent slots at the upper right of the header.
        for (int row = 0; row < 6; ++row) {
            const double y = 78 + row * 9;
            // Six rows, 9 px apart from y = 78, each 2 px shorter than the one above.
            Slot({478, y}, {540 - row * 2.0, y}, 2.2);
        }
        // Vents at the lower right.
        for (int column = 0; column < 4; ++column) {
            const double x = 480 + column * 9;
            // Four upright slots, each 16 px long.
            Slot({x, 456}, {x, 472}, 2.0);
        }
    }

    // A small amber level meter behind glass on the header.
    void PaintMeter() {
        constexpr double left = 58, top = 94, right = 132, bottom = 122;
        constexpr int Bars = 11;
        constexpr double Levels[Bars] = {0.45, 0.7, 0.9, 0.6, 0.8, 1.0, 0.75, 0.5, 0.65, 0.35, 0.2};
        for (int y = 86; y < 130; ++y)
            for (int x = 50; x < 140; ++x) {
                const Vec2 p{x + 0.5, y + 0.5};
                const double d = RoundRectDistance(p, left, top, right, bottom, 4);
                if (d >= 1.5 || !Inside(x, y)) continue;
                height_.At(x, y) -= 1.8 * SmoothStep(1.5, -1.5, d);
                if (d >= 0) continue;
                albedo_.At(x, y) = Rgb{0.04, 0.03, 0.02};
                // Bars repeat every 6 px from 5 px inside the left edge; x = left + 18.5 falls in
                // bar 2 at 1.5 px within it.
                const int bar = static_cast<int>((p.x - left - 5) / 6);
                const double within = p.x - left - 5 - bar * 6;
                const double fill =
                    bottom - 5 - (bottom - top - 10) * (bar >= 0 && bar < Bars ? Levels[bar] : 0);
                const bool segment = bar >= 0 && bar < Bars && within < 4.5 && p.y > fill &&
                                     p.y < bottom - 5 && std::fmod(p.y - top, 3.0) < 2.0;
                // Unlit cells keep a faint amber glow of 0.05.
                emission_.At(x, y) = segment ? Amber * 0.9 : Amber * 0.05;
            }
    }

    void Hole(Vec2 centre, double radius) {
        // The extra 2 px of reach covers the edge blend, which extends 0.8 px outside the hole.
        ForEachNear(centre, radius + 2, [&](int x, int y, Vec2 p) {
            const double d = CircleDistance(p, centre, radius);
            height_.At(x, y) -= 2.4 * SmoothStep(0.8, -0.8, d);
            if (d < 0) albedo_.At(x, y) = albedo_.At(x, y) * 0.25;
        });
    }

    void Slot(Vec2 a, Vec2 b, double radius) {
        const Vec2 centre = (a + b) * 0.5;
        // The capsule around the segment fits within half its length plus the radius from its
        // centre.
        ForEachNear(centre, Length(b - a) / 2 + radius + 2, [&](int x, int y, Vec2 p) {
            const double d = SegmentDistance(p, a, b) - radius;
            height_.At(x, y) -= 2.4 * SmoothStep(0.8, -0.8, d);
            if (d < 0) albedo_.At(x, y) = albedo_.At(x, y) * 0.22;
        });
    }

    // A thin raised ring: the trim around the speaker.
    void Ring(Vec2 centre, double radius) {
        ForEachNear(centre, radius + 4, [&](int x, int y, Vec2 p) {
            const double d = CircleDistance(p, centre, radius);
            // The ridge is 1.6 high on the circle and about 1.07 at 1 px off it.
            height_.At(x, y) += 1.6 * std::exp(-d * d / 2.5);
        });
    }

    void PaintRivets() {
        for (const Spot& rivet : Rivets) {
            ForEachNear(rivet.at, rivet.radius + 2, [&](int x, int y, Vec2 p) {
                // r is the distance from the rivet's centre, measured in rivet radii.
                const double r = Length(p - rivet.at) / rivet.radius;
                // The loop reaches 2 px beyond the radius, but only up to 1.25 radii is drawn.
                if (r >= 1.25) return;
                if (r < 1) {
                    height_.At(x, y) += 2.6 * std::sqrt(1 - r * r);
                    albedo_.At(x, y) = Rgb{0.52, 0.55, 0.60};
                    // The screw's slot.
                    const Vec2 d = p - rivet.at;
                    // The slot is a diagonal line through the head, where dx and dy are within 0.9
                    // of each other, cut only within 0.75 of the radius.
                    if (std::abs(d.x - d.y) < 0.9 && r < 0.75) height_.At(x, y) -= 1.2;
                } else {
                    height_.At(x, y) -= 0.8; // countersink
                }
            });
        }
    }

    void PaintLeds() {
        for (const Led& led : Leds) {
            ForEachNear(led.at, 14, [&](int x, int y, Vec2 p) {
                const double d = Length(p - led.at);
                if (d < 4.2) {
                    height_.At(x, y) += 1.5 * std::sqrt(1 - Square(d / 4.2));
                    albedo_.At(x, y) = led.colour * 0.4;
                    // The colour glow falls from 0.75 at the centre to 0.375 at the dome's edge. A
                    // white core is added within 1.6 px.
                    emission_.At(x, y) = emission_.At(x, y) + led.colour * (0.75 * (1 - 0.5 * d / 4.2)) +
                                         Rgb{0.3, 0.3, 0.3} * std::max(0.0, 1 - d / 1.6);
                } else if (d < 5.5) {
                    height_.At(x, y) -= 0.7;
                    albedo_.At(x, y) = albedo_.At(x, y) * 0.5;
                } else {
                    // Outside the recessed ring the light spills outward, falling by e every 2.5
                    // px. ForEachNear's reach stops it at 14 px.
                    emission_.At(x, y) =
                        emission_.At(x, y) + led.colour * (0.25 * std::exp(-(d - 5.5) / 2.5));
                }
            });
        }
    }

    void PaintLabels() {
        // A plane the size of the whole picture lets Paint place it at (0, 0).
        Plane labels(Width, Height);
        for (const Led& led : Leds) bold_.Draw(labels, led.label, 9, led.at.x + 8, led.at.y + 4, 0.5);
        bold_.Draw(labels, "KV-44 INSTALL UNIT", 9, 336, 468, 1);
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) height_.At(x, y) -= 0.2 * labels.At(x, y);
        albedo_.Paint(labels, Rgb{0.74, 0.78, 0.82}, 0.9);
    }

    void PaintKey(const ButtonSpot& spot) {
        const double left = spot.left, top = spot.top, right = spot.left + spot.width,
                     bottom = spot.top + spot.height;
        // Caption and its glow in planes of the key's rectangle.
        Plane caption(spot.width, spot.height);
        bold_.DrawCentred(caption, spot.caption, 12, spot.width / 2.0, spot.height / 2.0, 0.5);
        Plane halo(spot.width, spot.height);
        if (keys_ == KeyLight::On) {
            halo = caption;
            SoftBlur(halo, 5);
        }
        for (int y = spot.top; y < spot.top + spot.height; ++y) {
            for (int x = spot.left; x < spot.left + spot.width; ++x) {
                const Vec2 p{x + 0.5, y + 0.5};
                const double letters = caption.At(x - spot.left, y - spot.top);
                // The socket is a rounded rectangle 1 px inside the key's area. Pixels 0.5 px or
                // more outside it are left alone.
                const double socket = RoundRectDistance(p, left + 1, top + 1, right - 1, bottom - 1, 7);
                if (socket >= 0.5) continue;
                const double key = RoundRectDistance(p, left + 3.5, top + 3.5, right - 3.5, bottom - 3.5, 5);
                const double floor = HousingHeight - SocketDepth;
                const double sink = SmoothStep(0.5, -1.5, socket);
                double& h = height_.At(x, y);
                // This pulls whatever height is already there toward the socket floor of 4.5. The
                // pull blends in over about 2 px at the socket's edge.
                h = h + (floor - h) * sink;
                // The key face rises by KeyRise above that floor. The square root makes its
                // shoulder round.
                h += KeyRise * std::sqrt(SmoothStep(0.5, -2.5, key));
                h -= 0.5 * letters;

                // vertical goes from 0 at the key's top to nearly 1 at its bottom and drives the
                // colour gradient.
                const double vertical = (y - top) / spot.height;
                Rgb face = Mix(Rgb{0.22, 0.24, 0.29}, Rgb{0.12, 0.13, 0.17}, vertical);
                Rgb glow{};
                // The socket floor is dark. The key face below covers it wherever key < 0.5.
                if (socket < 0) albedo_.At(x, y) = Rgb{0.05, 0.06, 0.08};
                if (key < 0.5) {
                    if (keys_ == KeyLight::On) {
                        face = Mix(Rgb{0.16, 0.34, 0.42}, Rgb{0.08, 0.18, 0.25}, vertical);
                        glow = Cyan * (0.55 * std::exp(-Square(key) / 1.5)) +
                               Cyan * (0.55 * halo.At(x - spot.left, y - spot.top)) +
                               Rgb{0.75, 1.0, 1.0} * letters;
                    }
                    const Rgb paint = keys_ == KeyLight::On ? Rgb{0.4, 0.8, 0.9} : Rgb{0.70, 0.74, 0.78};
                    albedo_.At(x, y) = Mix(face, paint, letters);
                } else if (keys_ == KeyLight::On && socket < 0) {
                    glow = Cyan * (0.5 * std::exp(-Square(key) / 2.0));
                }
                // This overwrites any earlier emission within half a pixel of the socket. It is
                // the glow when the keys are lit, and black otherwise.
                emission_.At(x, y) = keys_ == KeyLight::On && socket < 0 ? glow : Rgb{};
            }
        }
    }

    // Darkens the outermost pixels into a rim and clears everything outside the outline.
    void FinishEdges(Raster& lit) const {
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const double d = outline_.At(x, y);
                // Outside pixels take the background. A rim 1.5 px deep just inside the edge is
                // mixed 55% toward it.
                if (d >= 0)
                    lit.At(x, y) = Background;
                else if (d > -1.5)
                    lit.At(x, y) = Mix(lit.At(x, y), Background, 0.55);
            }
    }

    // The box is clipped to the picture and includes both ends. Only pixels inside the outline are
    // visited, each at its pixel centre. With centre 86 and reach 4.6 it visits x = 81 to 90.
    template <typename Visit> void ForEachNear(Vec2 centre, double reach, Visit visit) {
        const int x0 = std::max(0, static_cast<int>(centre.x - reach)),
                  x1 = std::min(Width - 1, static_cast<int>(centre.x + reach));
        const int y0 = std::max(0, static_cast<int>(centre.y - reach)),
                  y1 = std::min(Height - 1, static_cast<int>(centre.y + reach));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (Inside(x, y)) visit(x, y, Vec2{x + 0.5, y + 0.5});
    }

    const Plane& outline_;
    const Plane& screen_;
    const Typeface& bold_;
    KeyLight keys_;
    // The layers start with zero height and black albedo and emission.
    Plane height_{Width, Height};
    Raster albedo_{Width, Height};
    Raster emission_{Width, Height};
};

// Returns 1 where the distance is negative, rows top-down, in the layout BandsFromMask reads.
std::vector<uint8_t> MaskOf(const Plane& distance) {
    std::vector<uint8_t> mask;
    mask.reserve(static_cast<size_t>(distance.Width()) * distance.Height());
    for (int y = 0; y < distance.Height(); ++y)
        for (int x = 0; x < distance.Width(); ++x) mask.push_back(distance.At(x, y) < 0 ? 1 : 0);
    return mask;
}

} // namespace

// Both fields are built once here and reused by every Paint and mask call.
SkinArt::SkinArt(const Typeface& bold)
    : bold_(bold),
      outline_(DistanceField(Width, Height, ExactBand,
                             [outline = RoundedPolygon(Housing)](Vec2 p) { return outline.Distance(p); })),
      screen_(DistanceField(Width, Height, ExactBand,
                            [screen = Superellipse(ScreenCentre, ScreenRadii, ScreenRoundness, 360)](Vec2 p) {
                                return screen.Distance(p);
                            })) {}

std::vector<uint8_t> SkinArt::OutlineMask() const {
    return MaskOf(outline_);
}

std::vector<uint8_t> SkinArt::ScreenMask() const {
    return MaskOf(screen_);
}

// Each call builds a new painter, so paintings with the keys lit and unlit do not affect each
// other.
Raster SkinArt::Paint(KeyLight keys) const {
    return SkinPainter(outline_, screen_, bold_, keys).Paint();
}

} // namespace skin
