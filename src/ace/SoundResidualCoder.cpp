/*
 * Encoding mirrors decoding: each chosen symbol is fed back through Decode, so the state matches
 * what the decoder will have.
 */
#include "ace/SoundResidualCoder.h"

#include <algorithm>

namespace kuv::ace {

namespace {
// Runs shorter than this are cheaper as plain values.
constexpr uint32_t ShortestUsefulRun = 2;
} // namespace

int SoundResidualCoder::Encode(uint8_t residual, uint32_t zerosAhead) {
    if (state_ == State::InRun) {
        // The run was sized from zeros known to be ahead, so this residual is zero. Decode only
        // counts the run down.
        Decode(NoSymbol);
        return NoSymbol;
    }
    const auto value = ValueOfResidual(residual);
    if (state_ == State::AfterRun) {
        Decode(static_cast<int>(value));
        return static_cast<int>(value);
    }
    if (residual == 0 && zerosAhead >= ShortestUsefulRun) {
        // A symbol codes a run one longer than itself, capped at LongestRun. Example: 40 zeros
        // ahead give symbol 31, which covers 32 zeros; the residual after the run is then coded
        // raw in model 2.
        const int symbol = static_cast<int>(std::min<uint32_t>(zerosAhead, LongestRun)) - 1;
        Decode(symbol);
        return symbol;
    }
    const int symbol = static_cast<int>(value) + RunSymbols;
    Decode(symbol);
    return symbol;
}

} // namespace kuv::ace
