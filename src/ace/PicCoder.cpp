#include "ace/PicCoder.h"

#include <cstdlib>

namespace kuv::ace {

namespace {

int32_t BitLength(uint32_t value) {
    int32_t bits = 0;
    while (value != 0) {
        ++bits;
        value >>= 1;
    }
    return bits;
}

int32_t Quantise(int32_t difference) {
    const int32_t magnitude = std::abs(difference);
    const int32_t step = magnitude == 0 ? 0 : magnitude <= 2 ? 1 : magnitude <= 6 ? 2 : magnitude <= 20 ? 3 : 4;
    return difference < 0 ? -step : step;
}

// Bits of the zigzag form of a signed byte difference: the cost of an error of that size.
int32_t ErrorBits(int32_t difference) {
    const int32_t y = static_cast<int8_t>(static_cast<uint8_t>(difference));
    return y >= 0 ? BitLength(static_cast<uint32_t>(2 * y)) : BitLength(static_cast<uint32_t>(-2 * y - 1));
}

} // namespace

PicCoder::PicCoder(uint32_t width, uint32_t planes)
    : width_(width), planes_(planes), previous_(size_t{width} + planes, 0) {}

bool PicCoder::IsValidGeometry(uint64_t width, uint64_t planes) {
    return width != 0 && planes != 0 && width + planes <= MaxRowBytes;
}

uint8_t PicCoder::Neighbour(unsigned variant, uint8_t above, uint8_t aboveBefore) {
    switch (variant) {
    case 1: return static_cast<uint8_t>(128 + above - aboveBefore);
    case 2: return static_cast<uint8_t>(128 + above - ((aboveBefore * 11) >> 4));
    default: return above;
    }
}

uint8_t PicCoder::Filter(unsigned variant, uint8_t x, uint8_t before) {
    switch (variant) {
    case 1: return static_cast<uint8_t>(x + before - 128);
    case 2: return static_cast<uint8_t>(x + ((before * 11) >> 4) - 128);
    default: return x;
    }
}

uint8_t PicCoder::Unfilter(unsigned variant, uint8_t value, uint8_t before) {
    return Neighbour(variant, value, before);
}

int32_t PicCoder::ContextIndex(int32_t a, int32_t b, int32_t c, int32_t d) {
    return std::abs(81 * Quantise(d - a) + 9 * Quantise(a - c) + Quantise(c - b));
}

uint8_t PicCoder::Prediction(int32_t predictor, int32_t a, int32_t b, int32_t c) {
    switch (predictor) {
    case 0: return static_cast<uint8_t>(a);
    case 1: return static_cast<uint8_t>(b);
    case 2: return static_cast<uint8_t>((a + b) >> 1);
    default: return static_cast<uint8_t>(a + b - c);
    }
}

unsigned PicCoder::RiceBits(const Context& context) {
    return static_cast<unsigned>(BitLength(static_cast<uint32_t>(context.average / context.used)));
}

void PicCoder::Learn(Context& context, int32_t error, int32_t x, int32_t a, int32_t b, int32_t c) {
    context.average += std::abs(error);
    if (context.used == 128) {
        context.used = 64;
        context.average >>= 1;
    }
    bool overflow = false;
    for (int32_t m = 0; m < 4; ++m) {
        context.errors[m] += ErrorBits(x - Prediction(m, a, b, c));
        overflow = overflow || context.errors[m] > 127;
    }
    int32_t best = 0;
    for (int32_t m = 1; m < 4; ++m)
        if (context.errors[m] < context.errors[best]) best = m;
    context.predictor = best;
    if (overflow)
        for (auto& errors : context.errors) errors >>= 1;
}

} // namespace kuv::ace
