#pragma once
// Encoding of the SOUND modes: residuals of the channel predictors, runs of zero residuals and
// per-block Huffman models built from the block's own symbol counts.

#include "ace/BitWriter.h"
#include "ace/BlockedMode.h"
#include "ace/SoundPredictor.h"
#include "ace/SoundResidualCoder.h"

#include <array>
#include <span>
#include <vector>

namespace kuv::ace {

class SoundEncoder {
public:
    explicit SoundEncoder(BlockedMode mode);

    // Codes the next bytes of the current call. Runs of zeros end with the bytes given, so a call
    // may end after any of them.
    void Encode(std::span<const uint8_t> bytes, BitWriter& out);
    // Ends the call with the mode symbol; the caller writes the instruction right after it.
    void EndWithModeSymbol(BitWriter& out);
    // The entry ends with the call: writes the symbols still buffered.
    void Finish(BitWriter& out);

private:
    struct Token {
        uint16_t model;
        uint16_t symbol;
    };

    void FlushBlock(BitWriter& out);

    const std::array<uint8_t, 4>& channelOf_;
    std::vector<SoundPredictor> predictors_;
    std::vector<SoundResidualCoder> coders_;
    std::vector<Token> tokens_;
    uint64_t callIndex_ = 0;
    std::vector<uint8_t> residuals_;
    std::vector<uint32_t> zerosAhead_;
};

} // namespace kuv::ace
