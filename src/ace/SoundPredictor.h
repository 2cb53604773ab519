// The adaptive linear predictor of one channel of the SOUND modes of blocked (type 2) entries.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>

namespace kuv::ace {

// Predicts the next sample of a channel from its last sample and the last four differences, with
// coefficients nudged every 32 samples towards whichever of eight small changes would have erred
// least. When its running error exceeds that of "same as last sample", that simpler guess is used.
// Inline: it runs once for every byte of SOUND data.
class SoundPredictor {
public:
    // The value the coded residual is added to for the next sample.
    uint8_t Guess() const { return predErr_[0] > predErr_[1] ? static_cast<uint8_t>(last_) : predicted_; }
    // Takes the actual sample into account.
    void Update(uint8_t sample) {
        const int32_t s = SignedByte(sample);
        ++count_;
        const int32_t miss = SignedByte(predicted_ - s);
        const int32_t pd = miss * 8;
        for (size_t k = 0; k < 4; ++k) {
            err_[2 * k] += std::abs(pd - dif_[k]);
            err_[2 * k + 1] += std::abs(pd + dif_[k]);
        }
        err_[8] += std::abs(pd);
        const int32_t lastDelta = SignedByte(s - last_);
        predErr_[0] += MagnitudeBits(miss);
        predErr_[1] += MagnitudeBits(SignedByte(last_ - s));
        last_ = s;
        if (count_ % 32 == 0) Adapt();
        dif_[3] = dif_[2];
        dif_[2] = dif_[1];
        dif_[1] = lastDelta - dif_[0];
        dif_[0] = lastDelta;
        predicted_ = Predicted();
    }

private:
    static int32_t SignedByte(int32_t value) { return static_cast<int8_t>(static_cast<uint8_t>(value)); }
    // Number of bits of the magnitude of a signed byte.
    static int32_t MagnitudeBits(int32_t signedByte) {
        return static_cast<int32_t>(std::bit_width(static_cast<uint32_t>(std::abs(signedByte))));
    }
    uint8_t Predicted() const {
        int32_t sum = 8 * last_;
        for (size_t k = 0; k < 4; ++k) sum += coef_[k] * dif_[k];
        return static_cast<uint8_t>(sum >> 3);
    }
    // Every 32 samples: moves one coefficient towards the change that erred least.
    void Adapt();

    int32_t last_ = 0;
    uint8_t predicted_ = 0; // Predicted() for the state as it is now
    uint32_t count_ = 0;
    std::array<int32_t, 4> coef_{};
    std::array<int32_t, 4> dif_{};
    std::array<int32_t, 9> err_{};
    std::array<int32_t, 2> predErr_{};
    std::array<int32_t, 2> predErrPrev_{};
};

} // namespace kuv::ace
