#pragma once
#include <cstdint>

namespace toolkit {

// Mouse cursor shapes, numbered as the stored descriptions number them.
enum TCursor : int16_t {
    // No shape of its own: whatever the window under the mouse shows.
    crDefault = 0,
    crArrow = -2,
    crHourGlass = -11,
    // The arrow with a busy mark: the program works but still takes input.
    crAppStart = -19,
};

} // namespace toolkit
