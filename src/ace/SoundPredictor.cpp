#include "ace/SoundPredictor.h"

#include <cstdlib>

namespace ace {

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
    int32_t sum = 8 * FLast;
    for (size_t k = 0; k < 4; ++k) sum += FCoef[k] * FDif[k];
    return static_cast<uint8_t>(sum >> 3);
}

uint8_t SoundPredictor::Guess() const {
    return FPredErr[0] > FPredErr[1] ? static_cast<uint8_t>(FLast) : Predicted();
}

void SoundPredictor::Update(uint8_t sample) {
    const int32_t s = SignedByte(sample);
    ++FCount;
    const int32_t miss = SignedByte(Predicted() - s);
    const int32_t pd = miss * 8;
    for (size_t k = 0; k < 4; ++k) {
        FErr[2 * k] += std::abs(pd - FDif[k]);
        FErr[2 * k + 1] += std::abs(pd + FDif[k]);
    }
    FErr[8] += std::abs(pd);
    FLastDelta = SignedByte(s - FLast);
    FPredErr[0] += MagnitudeBits(miss);
    FPredErr[1] += MagnitudeBits(SignedByte(FLast - s));
    FLast = s;

    if (FCount % 32 == 0) {
        size_t best = 8;
        for (size_t k = 8; k-- > 0;)
            if (FErr[k] <= FErr[best]) best = k;
        FErr.fill(0);
        if (best != 8) {
            int32_t& coef = FCoef[best >> 1];
            if (best % 2 == 0 && coef >= -16) --coef;
            if (best % 2 == 1 && coef <= 16) ++coef;
        }
        if (FCount % 256 == 0) {
            for (size_t m = 0; m < 2; ++m) {
                FPredErr[m] -= FPredErrPrev[m];
                FPredErrPrev[m] = FPredErr[m];
            }
        }
    }

    FDif[3] = FDif[2];
    FDif[2] = FDif[1];
    FDif[1] = FLastDelta - FDif[0];
    FDif[0] = FLastDelta;
}

} // namespace ace
