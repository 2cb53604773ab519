/*
 * Every 32 samples, nudges one coefficient towards the change with the least accumulated error,
 * keeping each coefficient within -17..17.
 */
#include "ace/SoundPredictor.h"

namespace kuv::ace {

void SoundPredictor::Adapt() {
    size_t best = 8;
    // Index 8 means no change. Scanning down with <= gives ties to the lowest index, even over no
    // change.
    for (size_t k = 8; k-- > 0;)
        if (err_[k] <= err_[best]) best = k;
    err_.fill(0);
    if (best != 8) {
        int32_t& coef = coef_[best >> 1];
        if (best % 2 == 0 && coef >= -16) --coef;
        if (best % 2 == 1 && coef <= 16) ++coef;
    }
    if (count_ % 256 == 0) {
        for (size_t m = 0; m < 2; ++m) {
            predErr_[m] -= predErrPrev_[m];
            predErrPrev_[m] = predErr_[m];
        }
    }
}

} // namespace kuv::ace
