#include "ace/SoundResidualCoder.h"

#include <algorithm>

namespace kuv::ace {

namespace {
// Runs shorter than this are cheaper as plain values.
constexpr uint32_t ShortestUsefulRun = 2;
constexpr uint32_t LargeResiduals = 40;
} // namespace

uint8_t SoundResidualCoder::ResidualOfValue(uint32_t value) {
    return static_cast<uint8_t>(value % 2 == 0 ? value >> 1 : 255 - (value >> 1));
}

uint32_t SoundResidualCoder::ValueOfResidual(uint8_t residual) {
    return residual <= 127 ? 2u * residual : 2u * (255u - residual) + 1;
}

int SoundResidualCoder::NextModel() const {
    switch (state_) {
    case State::InRun: return NoSymbol;
    case State::AfterRun: return 2;
    case State::Value: break;
    }
    return adaptModel_;
}

uint8_t SoundResidualCoder::Decode(int symbol) {
    uint32_t value = 0;
    if (state_ == State::Value) {
        if (symbol >= RunSymbols) {
            value = static_cast<uint32_t>(symbol - RunSymbols);
            adaptCount_ = ((adaptCount_ * 7) >> 3) + value;
            adaptModel_ = adaptCount_ > LargeResiduals ? 1 : 0;
            return ResidualOfValue(value);
        }
        state_ = State::InRun;
        run_ = static_cast<uint32_t>(symbol);
    } else if (state_ == State::AfterRun) {
        state_ = State::Value;
        return ResidualOfValue(static_cast<uint32_t>(symbol));
    }
    if (run_ == 0)
        state_ = State::AfterRun;
    else
        --run_;
    return ResidualOfValue(value);
}

int SoundResidualCoder::Encode(uint8_t residual, uint32_t zerosAhead) {
    if (state_ == State::InRun) {
        Decode(NoSymbol);
        return NoSymbol;
    }
    const auto value = ValueOfResidual(residual);
    if (state_ == State::AfterRun) {
        Decode(static_cast<int>(value));
        return static_cast<int>(value);
    }
    if (residual == 0 && zerosAhead >= ShortestUsefulRun) {
        const int symbol = static_cast<int>(std::min<uint32_t>(zerosAhead, LongestRun)) - 1;
        Decode(symbol);
        return symbol;
    }
    const int symbol = static_cast<int>(value) + RunSymbols;
    Decode(symbol);
    return symbol;
}

} // namespace kuv::ace
