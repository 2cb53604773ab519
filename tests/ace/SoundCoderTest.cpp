/*
 * Tests the sound residual coder and predictor. The coder maps sample values to residuals and
 * turns symbols into residuals, choosing a model for each next symbol. That model is NoSymbol
 * while a run of zeros is being paid out. The predictor guesses the next sample from earlier ones
 * and adapts as it is updated.
 */
#include "ace/SoundPredictor.h"
#include "ace/SoundResidualCoder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace kuv::ace {
namespace {

// Even values map to value/2 and odd values to 256 - (value+1)/2, so 1 gives 255, 3 gives 254 and
// 255 gives 128.
TEST(SoundResidualCoder, MapsValuesToResidualsBothWays) {
    const std::vector<std::pair<uint32_t, uint8_t>> cases = {
        {0, 0}, {1, 255}, {2, 1}, {3, 254}, {254, 127}, {255, 128}};
    for (auto [value, residual] : cases) {
        EXPECT_EQ(SoundResidualCoder::ResidualOfValue(value), residual) << value;
        EXPECT_EQ(SoundResidualCoder::ValueOfResidual(residual), value) << value;
    }
}

// Symbols from 32 up carry a value offset by 32. Symbol 2 starts a run of three zeros whose last
// two need no symbol, after which model 2 takes one raw value: 5 becomes residual 253.
TEST(SoundResidualCoder, RunSymbolGivesZerosThenRawValueInThirdModel) {
    SoundResidualCoder coder;
    EXPECT_EQ(coder.NextModel(), 0);
    EXPECT_EQ(coder.Decode(32 + 8), 4); // value 8, still small residuals
    EXPECT_EQ(coder.NextModel(), 0);
    EXPECT_EQ(coder.Decode(2), 0); // a run of three zeros
    EXPECT_EQ(coder.NextModel(), SoundResidualCoder::NoSymbol);
    EXPECT_EQ(coder.Decode(SoundResidualCoder::NoSymbol), 0);
    EXPECT_EQ(coder.Decode(SoundResidualCoder::NoSymbol), 0);
    EXPECT_EQ(coder.NextModel(), 2);
    EXPECT_EQ(coder.Decode(5), 253); // raw value 5, no offset
    EXPECT_EQ(coder.NextModel(), 0);
    // (8 * 7 >> 3) + 100 = 107 > 40: large residuals move to the second model.
    EXPECT_EQ(coder.Decode(32 + 100), 50);
    EXPECT_EQ(coder.NextModel(), 1);
}

// The encoder gets each residual with the count of zeros starting there, and encoder and decoder
// must pick the same model at every step. A symbol is NoSymbol exactly inside a run.
TEST(SoundResidualCoder, EncodedSymbolsDecodeToTheSameResiduals) {
    std::mt19937 random(11);
    std::vector<uint8_t> residuals(5000);
    for (auto& r : residuals) r = random() % 3 == 0 ? static_cast<uint8_t>(random()) : 0;
    SoundResidualCoder encoder, decoder;
    for (size_t i = 0; i < residuals.size(); ++i) {
        uint32_t zeros = 0;
        while (i + zeros < residuals.size() && residuals[i + zeros] == 0) ++zeros;
        const int model = encoder.NextModel();
        ASSERT_EQ(decoder.NextModel(), model);
        const int symbol = encoder.Encode(residuals[i], zeros);
        ASSERT_EQ(symbol == SoundResidualCoder::NoSymbol, model == SoundResidualCoder::NoSymbol);
        ASSERT_LT(symbol, SoundResidualCoder::ModeSymbol);
        ASSERT_EQ(decoder.Decode(symbol), residuals[i]) << i;
    }
}

TEST(SoundPredictor, FollowsLastSampleUntilCoefficientsAdapt) {
    SoundPredictor predictor;
    // A fresh predictor guesses 0, then repeats the last sample, including 250, whose top bit is
    // set.
    EXPECT_EQ(predictor.Guess(), 0);
    predictor.Update(10);
    EXPECT_EQ(predictor.Guess(), 10);
    predictor.Update(250); // -6 as a signed sample
    EXPECT_EQ(predictor.Guess(), 250);
}

TEST(SoundPredictor, LearnsToFollowASmoothWave) {
    SoundPredictor predictor;
    int misses = 0;
    for (int i = 0; i < 2000; ++i) {
        // A sine of amplitude 100, stepping 1/40 radian, with negative samples wrapped into bytes.
        // Only the last 500 guesses are scored, after 1500 samples of adaptation.
        const auto sample = static_cast<uint8_t>(std::lround(100 * std::sin(i / 40.0)));
        if (i >= 1500 && predictor.Guess() != sample) ++misses;
        predictor.Update(sample);
    }
    // Holding the last sample misses a smooth wave almost everywhere; the adapted predictor rarely.
    EXPECT_LT(misses, 250);
}

} // namespace
} // namespace kuv::ace
