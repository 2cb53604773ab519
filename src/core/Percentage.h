#pragma once

namespace core {

// The whole percentage a gauge shows for a computed one: rounded to the nearest integer with halves
// to even (2.5 shows 2, 3.5 shows 4), above 100 shown as 100, below 0 as 0.
int GaugePercentage(double percent);

} // namespace core
