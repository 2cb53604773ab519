#include "toolkit/canvas/Color.h"

#include <array>

namespace toolkit {

namespace {

// The classic grey desktop scheme, so that forms designed for it look as drawn.
constexpr std::array<uint32_t, 25> SystemColors = {
    0xC8C8C8, // scroll bar
    0x808000, // background
    0x6A240A, // active caption
    0x808080, // inactive caption
    0xC8D0D4, // menu
    0xFFFFFF, // window
    0x000000, // window frame
    0x000000, // menu text
    0x000000, // window text
    0xFFFFFF, // caption text
    0xC8D0D4, // active border
    0xC8D0D4, // inactive border
    0x808080, // application work space
    0x6A240A, // highlight
    0xFFFFFF, // highlight text
    0xC8D0D4, // button face
    0x808080, // button shadow
    0x808080, // grey text
    0x000000, // button text
    0xC8D0D4, // inactive caption text
    0xFFFFFF, // button highlight
    0x404040, // 3D dark shadow
    0xC8D0D4, // 3D light
    0x000000, // info text
    0xE1FFFF, // info background
};

} // namespace

uint32_t ColorToRGB(TColor color) {
    if (color == clNone || color == clDefault) return 0;
    if (color < 0) {
        const uint32_t index = static_cast<uint32_t>(color) & 0xFF;
        return index < SystemColors.size() ? SystemColors[index] : 0;
    }
    return static_cast<uint32_t>(color) & 0xFFFFFF;
}

TPixel ColorToPixel(TColor color) {
    const uint32_t rgb = ColorToRGB(color);
    return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)};
}

TColor RGB(uint8_t red, uint8_t green, uint8_t blue) {
    return static_cast<TColor>(red | (green << 8) | (blue << 16));
}

} // namespace toolkit
