/*
 * Decodes SOUND bytes. The position of a byte within the call, modulo 4, picks its channel through
 * ChannelTable. Each channel's residual coder either skips reading during a run of zeros or names
 * one of the channel's three Huffman models, and the channel's predictor adds its guess to the
 * residual. All models are replaced together by ReadCodes whenever the block's 15-bit symbol count
 * is used up. Reading the mode symbol stops decoding before any channel state changes.
 */
#include "ace/SoundDecoder.h"

#include "ace/CodeLengths.h"
#include "ace/Result.h"

namespace kuv::ace {

namespace {
constexpr unsigned ModelsPerChannel = 3;
// Rows are indexed by the mode minus Sound8, so the four SOUND modes must be consecutive in
// BlockedMode. Example: in SOUND_32A, bytes 0..3 of a call go to channels 0, 1, 0 and 2.
constexpr std::array<std::array<uint8_t, 4>, 4> ChannelTable = {{
    {0, 0, 0, 0}, // SOUND_8
    {0, 1, 0, 1}, // SOUND_16
    {0, 1, 0, 2}, // SOUND_32A
    {1, 0, 2, 0}, // SOUND_32B
}};
} // namespace

const std::array<uint8_t, 4>& SoundDecoder::ChannelOf(BlockedMode mode) {
    return ChannelTable[static_cast<size_t>(mode) - static_cast<size_t>(BlockedMode::Sound8)];
}

unsigned SoundDecoder::ChannelCount(BlockedMode mode) {
    switch (mode) {
    case BlockedMode::Sound8: return 1;
    case BlockedMode::Sound16: return 2;
    default: return 3;
    }
}

SoundDecoder::SoundDecoder(BlockedMode mode)
    : channelOf_(ChannelOf(mode)), channels_(ChannelCount(mode)), models_(ModelsPerChannel * ChannelCount(mode)) {}

void SoundDecoder::ReadCodes(BitReader& bits) {
    // Every round reads at least the codes, so an empty block cannot loop without input.
    while (symbolsLeft_ == 0) {
        for (auto& model : models_) ReadCode(bits, SoundCode, model);
        symbolsLeft_ = bits.Read(15);
    }
}

inline bool SoundDecoder::DecodeByte(BitReader& bits, uint64_t index, uint8_t& sample) {
    const unsigned channelNumber = channelOf_[index % 4];
    Channel& channel = channels_[channelNumber];
    int symbol = SoundResidualCoder::NoSymbol;
    const int model = channel.residuals.NextModel();
    if (model != SoundResidualCoder::NoSymbol) {
        // Only symbols actually read use up the block count; bytes covered by a run read nothing.
        if (symbolsLeft_ == 0) ReadCodes(bits);
        --symbolsLeft_;
        // The models are laid out three per channel. Example: channel 1, model 2 is models_[5].
        symbol = static_cast<int>(models_[ModelsPerChannel * channelNumber + static_cast<unsigned>(model)].Decode(bits));
        // Returning here leaves the residual coder and the predictor untouched, so decoding can
        // resume cleanly after the instruction.
        if (symbol == SoundResidualCoder::ModeSymbol) return false;
        if (symbol > SoundResidualCoder::ModeSymbol) Fail(ErrorCode::DamagedData, "SOUND symbol out of range");
    }
    // During a run the symbol stays NoSymbol, and the coder yields a zero residual.
    const uint8_t residual = channel.residuals.Decode(symbol);
    sample = static_cast<uint8_t>(residual + channel.predictor.Guess());
    channel.predictor.Update(sample);
    return true;
}

std::optional<uint8_t> SoundDecoder::Next(BitReader& bits, uint64_t index) {
    uint8_t sample;
    if (!DecodeByte(bits, index, sample)) return std::nullopt;
    return sample;
}

size_t SoundDecoder::Decode(BitReader& bits, uint64_t index, std::span<uint8_t> out, bool& modeSymbol) {
    modeSymbol = false;
    for (size_t n = 0; n < out.size(); ++n) {
        // Passing index + n keeps the channel pattern aligned with where the call stands.
        if (!DecodeByte(bits, index + n, out[n])) {
            modeSymbol = true;
            return n;
        }
    }
    return out.size();
}

} // namespace kuv::ace
