#include "core/Percentage.h"

#include <cmath>

namespace core {

int GaugePercentage(double percent) {
    if (std::isnan(percent) || percent <= 0) return 0;
    if (percent >= 100) return 100;
    // Written out rather than left to the floating-point rounding mode, which a library could change.
    double whole = std::floor(percent);
    double fraction = percent - whole;
    int rounded = static_cast<int>(whole);
    if (fraction > 0.5 || (fraction == 0.5 && rounded % 2 != 0)) ++rounded;
    return rounded;
}

} // namespace core
