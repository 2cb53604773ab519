/*
 * Encodes SOUND bytes in three passes per call. The first pass computes residuals against each
 * channel's predictor. The second counts, for each position, the zero residuals ahead on its own
 * channel. The third turns residuals into symbols through the channel's residual coder. Symbols
 * are buffered as (model, symbol) tokens. FlushBlock writes them as a block: code tables for all
 * models, a 15-bit count, then the symbols, which is the order SoundDecoder::ReadCodes reads them.
 * callIndex_ counts bytes within the call, so channel choice matches the decoder's index modulo 4.
 */
#include "ace/SoundEncoder.h"

#include "ace/CodeTableWriter.h"
#include "ace/HuffmanLengths.h"
#include "ace/SoundDecoder.h"

namespace kuv::ace {

namespace {
constexpr unsigned ModelsPerChannel = 3;
constexpr unsigned SoundSymbols = 289;
constexpr unsigned MaxCodeBits = 10;
// The largest count the 15-bit field of a block can hold.
constexpr size_t MaxSymbolsPerBlock = 32767;
} // namespace

SoundEncoder::SoundEncoder(BlockedMode mode)
    : channelOf_(SoundDecoder::ChannelOf(mode)), predictors_(SoundDecoder::ChannelCount(mode)),
      coders_(SoundDecoder::ChannelCount(mode)) {}

void SoundEncoder::Encode(std::span<const uint8_t> bytes, BitWriter& out) {
    const size_t n = bytes.size();
    residuals_.resize(n);
    zerosAhead_.assign(n, 0);
    for (size_t j = 0; j < n; ++j) {
        SoundPredictor& predictor = predictors_[channelOf_[(callIndex_ + j) % 4]];
        residuals_[j] = static_cast<uint8_t>(bytes[j] - predictor.Guess());
        predictor.Update(bytes[j]);
    }
    // Zero residuals from each position on, counted along its own channel.
    std::array<size_t, 3> next = {n, n, n};
    // Scans backwards; next[channel] holds the nearest later position on the same channel.
    // Example: in SOUND_16, zero residuals at j = 0 and j = 2 (both channel 0) give zerosAhead_
    // values of 2 and 1. A non-zero residual keeps 0, which ends the chain. Positions past this
    // call are never counted.
    for (size_t j = n; j-- > 0;) {
        const unsigned channel = channelOf_[(callIndex_ + j) % 4];
        if (residuals_[j] == 0) zerosAhead_[j] = 1 + (next[channel] < n ? zerosAhead_[next[channel]] : 0);
        next[channel] = j;
    }
    for (size_t j = 0; j < n; ++j) {
        const unsigned channel = channelOf_[(callIndex_ + j) % 4];
        SoundResidualCoder& coder = coders_[channel];
        // The model must be taken before Encode, which moves the coder's state on.
        const int model = coder.NextModel();
        const int symbol = coder.Encode(residuals_[j], zerosAhead_[j]);
        // Bytes inside a run produce no token.
        if (symbol == SoundResidualCoder::NoSymbol) continue;
        tokens_.push_back({static_cast<uint16_t>(ModelsPerChannel * channel + static_cast<unsigned>(model)),
                           static_cast<uint16_t>(symbol)});
        if (tokens_.size() == MaxSymbolsPerBlock) FlushBlock(out);
    }
    callIndex_ += n;
}

void SoundEncoder::EndWithModeSymbol(BitWriter& out) {
    const unsigned channel = channelOf_[callIndex_ % 4];
    const int model = coders_[channel].NextModel(); // runs never outlast the bytes given
    tokens_.push_back({static_cast<uint16_t>(ModelsPerChannel * channel + static_cast<unsigned>(model)),
                       static_cast<uint16_t>(SoundResidualCoder::ModeSymbol)});
    FlushBlock(out);
    // The decoder counts positions per call, so the next call starts the channel pattern again at
    // position 0.
    callIndex_ = 0;
}

void SoundEncoder::Finish(BitWriter& out) {
    if (!tokens_.empty()) FlushBlock(out);
}

void SoundEncoder::FlushBlock(BitWriter& out) {
    const size_t models = ModelsPerChannel * predictors_.size();
    std::vector<std::vector<uint32_t>> counts(models, std::vector<uint32_t>(SoundSymbols, 0));
    for (const Token& token : tokens_) ++counts[token.model][token.symbol];
    std::vector<HuffmanEncoder> codes;
    for (size_t m = 0; m < models; ++m) {
        std::vector<uint8_t> lengths = BuildLimitedLengths(counts[m], MaxCodeBits);
        while (lengths.back() == 0) lengths.pop_back();
        codes.push_back(WriteCodeTable(out, lengths, MaxCodeBits));
    }
    // The count follows all code tables, as the decoder reads it.
    out.Write(static_cast<uint32_t>(tokens_.size()), 15);
    for (const Token& token : tokens_) codes[token.model].Write(out, token.symbol);
    tokens_.clear();
}

} // namespace kuv::ace
