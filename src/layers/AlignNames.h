#pragma once
#include <string>
#include <vector>

#include "graphics/Aligns.h"

namespace layers {

// The stored names of the placements First..Last, indexed by ordinal; the ordinals below First
// get names no description can hold, so a stored value outside the subrange is refused.
std::vector<std::string> AlignNames(graphics::TAligns First, graphics::TAligns Last);

} // namespace layers
