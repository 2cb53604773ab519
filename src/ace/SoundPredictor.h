// The adaptive linear predictor of one channel of the SOUND modes of blocked (type 2) entries.
#pragma once

#include <array>
#include <cstdint>

namespace kuv::ace {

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

    int32_t last_ = 0;
    int32_t lastDelta_ = 0;
    uint32_t count_ = 0;
    std::array<int32_t, 4> coef_{};
    std::array<int32_t, 4> dif_{};
    std::array<int32_t, 9> err_{};
    std::array<int32_t, 2> predErr_{};
    std::array<int32_t, 2> predErrPrev_{};
};

} // namespace kuv::ace
