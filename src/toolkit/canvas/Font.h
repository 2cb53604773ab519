#pragma once

#include <string>

#include "toolkit/canvas/Color.h"

namespace toolkit {

struct TFontStyles {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    friend bool operator==(const TFontStyles&, const TFontStyles&) = default;
};

// What text is drawn with. Height is the character height in pixels; a negative value (as stored
// forms write it) means the same height.
struct TFont {
    std::string Name = "MS Sans Serif";
    int32_t Height = 11;
    TFontStyles Style;
    TColor Color = clWindowText;

    int32_t PixelHeight() const { return Height < 0 ? -Height : Height; }

    friend bool operator==(const TFont&, const TFont&) = default;
};

} // namespace toolkit
