#pragma once
// The main window's skin: a retro console housing with an irregular outline, a dark screen, three
// keys on the left wing, and the window shapes cut from the same geometry.

#include "Geometry.h"
#include "Raster.h"
#include "Typeface.h"

#include <array>
#include <cstdint>
#include <vector>

namespace skin {

inline constexpr int Width = 576;
inline constexpr int Height = 504;

// Where the window's image buttons sit on the skin, and what their keys say.
struct ButtonSpot {
    const char* name;
    const char* caption;
    int left, top, width, height;
};

inline constexpr std::array<ButtonSpot, 3> Buttons{{
    {"InstallButton", "Install", 48, 284, 79, 27},
    {"ExitButton", "Exit", 94, 321, 43, 27},
    {"ReadNFOButton", "Readme", 24, 247, 90, 27},
}};

// Outside the outline the skin is this colour; the window's shape cuts it away.
inline constexpr Rgb Background{0.03, 0.035, 0.045};

enum class KeyLight { Off, On };

class SkinArt {
public:
    explicit SkinArt(const Typeface& bold);

    // Distances to the housing's outline and to the screen's edge at every pixel centre.
    const Plane& Outline() const { return outline_; }
    const Plane& Screen() const { return screen_; }
    // One byte a pixel, rows top-down, 1 inside.
    std::vector<uint8_t> OutlineMask() const;
    std::vector<uint8_t> ScreenMask() const;

    // The whole skin with its keys dark (the picture) or lit (where the glyphs are cut from).
    Raster Paint(KeyLight keys) const;

private:
    const Typeface& bold_;
    Plane outline_;
    Plane screen_;
};

} // namespace skin
