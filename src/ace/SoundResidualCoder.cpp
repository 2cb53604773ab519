#include "ace/SoundResidualCoder.h"

#include <algorithm>

namespace ace {

namespace {
// Runs shorter than this are cheaper as plain values.
constexpr uint32_t kShortestUsefulRun = 2;
constexpr uint32_t kLargeResiduals = 40;
} // namespace

uint8_t SoundResidualCoder::ResidualOfValue(uint32_t value) {
    return static_cast<uint8_t>(value % 2 == 0 ? value >> 1 : 255 - (value >> 1));
}

uint32_t SoundResidualCoder::ValueOfResidual(uint8_t residual) {
    return residual <= 127 ? 2u * residual : 2u * (255u - residual) + 1;
}

int SoundResidualCoder::NextModel() const {
    switch (FState) {
    case State::InRun: return kNoSymbol;
    case State::AfterRun: return 2;
    case State::Value: break;
    }
    return FAdaptModel;
}

uint8_t SoundResidualCoder::Decode(int symbol) {
    uint32_t value = 0;
    if (FState == State::Value) {
        if (symbol >= kRunSymbols) {
            value = static_cast<uint32_t>(symbol - kRunSymbols);
            FAdaptCount = ((FAdaptCount * 7) >> 3) + value;
            FAdaptModel = FAdaptCount > kLargeResiduals ? 1 : 0;
            return ResidualOfValue(value);
        }
        FState = State::InRun;
        FRun = static_cast<uint32_t>(symbol);
    } else if (FState == State::AfterRun) {
        FState = State::Value;
        return ResidualOfValue(static_cast<uint32_t>(symbol));
    }
    if (FRun == 0)
        FState = State::AfterRun;
    else
        --FRun;
    return ResidualOfValue(value);
}

int SoundResidualCoder::Encode(uint8_t residual, uint32_t zerosAhead) {
    if (FState == State::InRun) {
        Decode(kNoSymbol);
        return kNoSymbol;
    }
    const auto value = ValueOfResidual(residual);
    if (FState == State::AfterRun) {
        Decode(static_cast<int>(value));
        return static_cast<int>(value);
    }
    if (residual == 0 && zerosAhead >= kShortestUsefulRun) {
        const int symbol = static_cast<int>(std::min<uint32_t>(zerosAhead, kLongestRun)) - 1;
        Decode(symbol);
        return symbol;
    }
    const int symbol = static_cast<int>(value) + kRunSymbols;
    Decode(symbol);
    return symbol;
}

} // namespace ace
