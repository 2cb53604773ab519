// The adaptive linear predictor of one channel of the SOUND modes of blocked (type 2) entries.
#pragma once

#include <array>
#include <cstdint>

namespace ace {

// Predicts the next sample of a channel from its last sample and the last four differences, with
// coefficients nudged every 32 samples towards whichever of eight small changes would have erred
// least. When its running error exceeds that of "same as last sample", that simpler guess is used.
class SoundPredictor {
public:
    // The value the coded residual is added to for the next sample.
    uint8_t Guess() const;
    // Takes the actual sample into account.
    void Update(uint8_t sample);

private:
    uint8_t Predicted() const;

    int32_t FLast = 0;
    int32_t FLastDelta = 0;
    uint32_t FCount = 0;
    std::array<int32_t, 4> FCoef{};
    std::array<int32_t, 4> FDif{};
    std::array<int32_t, 9> FErr{};
    std::array<int32_t, 2> FPredErr{};
    std::array<int32_t, 2> FPredErrPrev{};
};

} // namespace ace
