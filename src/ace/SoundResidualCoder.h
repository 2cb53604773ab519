// The symbol layer of one SOUND channel: residual values, runs of zero residuals and model choice.
#pragma once

#include <cstdint>

namespace kuv::ace {

// Each SOUND channel has three Huffman models. Symbols 32..287 carry a residual value in the
// model picked by how large recent residuals were; symbols 0..31 start a run of 1..32 zero
// residuals, after which the next value is coded raw in the third model.
class SoundResidualCoder {
public:
    static constexpr int NoSymbol = -1;
    static constexpr int RunSymbols = 32;
    static constexpr int LongestRun = 32;
    static constexpr int ModeSymbol = 288;

    // The channel's model (0..2) that codes the next symbol, or NoSymbol while a run lasts.
    int NextModel() const {
        switch (state_) {
        case State::InRun: return NoSymbol;
        case State::AfterRun: return 2;
        case State::Value: break;
        }
        return adaptModel_;
    }
    // Decoding: takes the symbol read from NextModel() (ignored during a run), returns the residual.
    uint8_t Decode(int symbol) {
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
    // Encoding: `zerosAhead` counts this and the following zero residuals of the channel that may
    // still join a run (0 when `residual` is not zero). Returns the symbol for NextModel(), or
    // NoSymbol when the residual is covered by a run.
    int Encode(uint8_t residual, uint32_t zerosAhead);

    static uint8_t ResidualOfValue(uint32_t value) {
        return static_cast<uint8_t>(value % 2 == 0 ? value >> 1 : 255 - (value >> 1));
    }
    static uint32_t ValueOfResidual(uint8_t residual) {
        return residual <= 127 ? 2u * residual : 2u * (255u - residual) + 1;
    }

private:
    // A running sum of recent values above this picks the model for large residuals.
    static constexpr uint32_t LargeResiduals = 40;

    enum class State { Value, AfterRun, InRun };

    State state_ = State::Value;
    uint32_t run_ = 0;
    uint32_t adaptCount_ = 0;
    int adaptModel_ = 0;
};

} // namespace kuv::ace
