#pragma once
// Decoding of the SOUND modes: per-channel residual symbols and predictors over Huffman models.

#include "ace/BitReader.h"
#include "ace/BlockedMode.h"
#include "ace/HuffmanDecoder.h"
#include "ace/SoundPredictor.h"
#include "ace/SoundResidualCoder.h"

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace kuv::ace {

class SoundDecoder {
public:
    // Channel of byte i (of a call) is ChannelOf(mode)[i % 4].
    static const std::array<uint8_t, 4>& ChannelOf(BlockedMode mode);
    static unsigned ChannelCount(BlockedMode mode);

    explicit SoundDecoder(BlockedMode mode);

    // Decodes byte number `index` of the current call, or returns nothing when a mode instruction
    // comes instead.
    std::optional<uint8_t> Next(BitReader& bits, uint64_t index);
    // Decodes bytes `index`, `index + 1`, ... of the current call into `out`; returns how many,
    // fewer than out.size() when a mode instruction comes next (then `modeSymbol` is set).
    size_t Decode(BitReader& bits, uint64_t index, std::span<uint8_t> out, bool& modeSymbol);

private:
    struct Channel {
        SoundPredictor predictor;
        SoundResidualCoder residuals;
    };

    void ReadCodes(BitReader& bits);
    // One byte; false when a mode instruction comes instead.
    bool DecodeByte(BitReader& bits, uint64_t index, uint8_t& sample);

    const std::array<uint8_t, 4>& channelOf_;
    std::vector<Channel> channels_;
    std::vector<HuffmanDecoder> models_; // three per channel
    unsigned symbolsLeft_ = 0;
};

} // namespace kuv::ace
