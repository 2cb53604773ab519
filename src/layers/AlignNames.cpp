/*
 * One string per ordinal from 0 to Last, with ordinals below First left empty.
 */
#include "layers/AlignNames.h"

#include <array>

namespace layers {

std::vector<std::string> AlignNames(graphics::TAligns First, graphics::TAligns Last) {
    static constexpr std::array<const char*, 17> Names = {
        "aFrame", "aFrameLeft", "aFrameTop", "aFrameRight", "aFrameBottom", "aCenter", "aLeft", "aUp",      "aRight",
        "aDown",  "aLeftUp",    "aLeftDown", "aRightUp",    "aRightDown",   "aTile",   "aScale", "aStretch"};
    std::vector<std::string> names;
    // The table's end also stops the loop, so a Last past aStretch still gives 17 names.
    for (size_t i = 0; i <= Last && i < Names.size(); ++i) names.emplace_back(i >= First ? Names[i] : "");
    return names;
}

} // namespace layers
