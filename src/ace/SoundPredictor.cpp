#include "ace/SoundPredictor.h"

#include <cstdlib>

namespace kuv::ace {

namespace {

int32_t SignedByte(int32_t value) { return static_cast<int8_t>(static_cast<uint8_t>(value)); }

// Number of bits of the magnitude of a signed byte.
int32_t MagnitudeBits(int32_t signedByte) {
    auto magnitude = static_cast<uint32_t>(std::abs(signedByte));
    int32_t bits = 0;
    while (magnitude != 0) {
        ++bits;
        magnitude >>= 1;
    }
    return bits;
}

} // namespace

uint8_t SoundPredictor::Predicted() const {
    int32_t sum = 8 * last_;
    for (size_t k = 0; k < 4; ++k) sum += coef_[k] * dif_[k];
    return static_cast<uint8_t>(sum >> 3);
}

uint8_t SoundPredictor::Guess() const {
    return predErr_[0] > predErr_[1] ? static_cast<uint8_t>(last_) : Predicted();
}

void SoundPredictor::Update(uint8_t sample) {
    const int32_t s = SignedByte(sample);
    ++count_;
    const int32_t miss = SignedByte(Predicted() - s);
    const int32_t pd = miss * 8;
    for (size_t k = 0; k < 4; ++k) {
        err_[2 * k] += std::abs(pd - dif_[k]);
        err_[2 * k + 1] += std::abs(pd + dif_[k]);
    }
    err_[8] += std::abs(pd);
    lastDelta_ = SignedByte(s - last_);
    predErr_[0] += MagnitudeBits(miss);
    predErr_[1] += MagnitudeBits(SignedByte(last_ - s));
    last_ = s;

    if (count_ % 32 == 0) {
        size_t best = 8;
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

    dif_[3] = dif_[2];
    dif_[2] = dif_[1];
    dif_[1] = lastDelta_ - dif_[0];
    dif_[0] = lastDelta_;
}

} // namespace kuv::ace
