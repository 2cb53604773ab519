// The row model of the PIC mode of blocked (type 2) entries: context-adaptive pixel prediction.
#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace kuv::ace {

// Raw pictures are coded row by row, plane by plane (e.g. R, G, B bytes interleaved in a row).
// Every byte is predicted from its neighbours in the previous row and to its left; the context (the
// quantised gradients around it) selects which of four predictors has done best there lately and
// how large its errors were, which sets the Golomb-Rice parameter of the coded error. Planes after
// the first may first subtract (a part of) the previous plane of the same pixel ("variant").
class PicCoder {
public:
    // Rows of more bytes are refused, which also caps the memory a picture takes.
    static constexpr uint32_t MaxRowBytes = 1u << 20;
    static constexpr unsigned Variants = 3;

    // Geometry must satisfy IsValidGeometry().
    PicCoder(uint32_t width, uint32_t planes);
    static bool IsValidGeometry(uint64_t width, uint64_t planes);

    uint32_t Width() const { return width_; }
    uint32_t Planes() const { return planes_; }

    // Codes one row. `row` holds Width() + Planes() bytes: the decoder gets the row's bytes there,
    // the encoder passes the original row in its first Width() bytes. For every plane >= 1
    // `variantOf(plane)` gives the variant (read or chosen by the caller); then for every byte
    // `errorOf(riceBits, prediction, column, variant)` returns the coded error (read, or computed
    // and written by the caller).
    template <class VariantOf, class ErrorOf>
    void CodeRow(std::span<uint8_t> row, VariantOf&& variantOf, ErrorOf&& errorOf);

    // The predicted quantity for a byte whose left neighbour (previous plane) is `before`.
    static uint8_t Unfilter(unsigned variant, uint8_t value, uint8_t before);

private:
    struct Context {
        int32_t used = 0;
        int32_t predictor = 0;
        int32_t average = 4;
        std::array<int32_t, 4> errors{};
    };
    using ErrorModel = std::array<Context, 365>;

    static int32_t Quantise(int32_t difference);
    static int32_t ErrorBits(int32_t difference);
    static uint8_t Neighbour(unsigned variant, uint8_t above, uint8_t aboveBefore);
    static uint8_t Filter(unsigned variant, uint8_t x, uint8_t before);
    static int32_t ContextIndex(int32_t a, int32_t b, int32_t c, int32_t d);
    static uint8_t Prediction(int32_t predictor, int32_t a, int32_t b, int32_t c);
    static unsigned RiceBits(const Context& context);
    static void Learn(Context& context, int32_t error, int32_t x, int32_t a, int32_t b, int32_t c);

    uint32_t width_;
    uint32_t planes_;
    std::array<ErrorModel, 2> models_{};
    std::vector<uint8_t> previous_;
};

template <class VariantOf, class ErrorOf>
void PicCoder::CodeRow(std::span<uint8_t> row, VariantOf&& variantOf, ErrorOf&& errorOf) {
    const uint32_t rowBytes = width_ + planes_;
    for (uint32_t x = width_; x < rowBytes; ++x) row[x] = 0;
    for (uint32_t p = 0; p < planes_; ++p) {
        const unsigned variant = p == 0 ? 0 : variantOf(p);
        ErrorModel& model = models_[p == 0 ? 0 : 1];
        const int32_t start = variant == 0 ? 0 : 128;
        int32_t a = start, b = start, c = start, x = start;
        int32_t d = Neighbour(variant, previous_[p], p == 0 ? 0 : previous_[p - 1]);
        for (uint32_t column = p; column < width_; column += planes_) {
            c = a;
            a = d;
            b = x;
            d = Neighbour(variant, previous_[column + planes_], previous_[column + planes_ - 1]);
            Context& context = model[static_cast<size_t>(ContextIndex(a, b, c, d))];
            ++context.used;
            const uint8_t predicted = Prediction(context.predictor, a, b, c);
            const int32_t error = errorOf(RiceBits(context), predicted, column, variant);
            x = static_cast<uint8_t>(predicted + error);
            Learn(context, error, x, a, b, c);
            row[column] = Filter(variant, static_cast<uint8_t>(x), column == 0 ? 0 : row[column - 1]);
        }
    }
    previous_.assign(row.begin(), row.begin() + rowBytes);
}

// The per-byte steps, inline because CodeRow runs them for every byte of a picture.

inline int32_t PicCoder::Quantise(int32_t difference) {
    const int32_t magnitude = std::abs(difference);
    const int32_t step = magnitude == 0    ? 0
                         : magnitude <= 2  ? 1
                         : magnitude <= 6  ? 2
                         : magnitude <= 20 ? 3
                                           : 4;
    return difference < 0 ? -step : step;
}

// Bits of the zigzag form of a signed byte difference: the cost of an error of that size.
inline int32_t PicCoder::ErrorBits(int32_t difference) {
    const int32_t y = static_cast<int8_t>(static_cast<uint8_t>(difference));
    return static_cast<int32_t>(
        std::bit_width(y >= 0 ? static_cast<uint32_t>(2 * y) : static_cast<uint32_t>(-2 * y - 1)));
}

inline uint8_t PicCoder::Neighbour(unsigned variant, uint8_t above, uint8_t aboveBefore) {
    switch (variant) {
    case 1:
        return static_cast<uint8_t>(128 + above - aboveBefore);
    case 2:
        return static_cast<uint8_t>(128 + above - ((aboveBefore * 11) >> 4));
    default:
        return above;
    }
}

inline uint8_t PicCoder::Filter(unsigned variant, uint8_t x, uint8_t before) {
    switch (variant) {
    case 1:
        return static_cast<uint8_t>(x + before - 128);
    case 2:
        return static_cast<uint8_t>(x + ((before * 11) >> 4) - 128);
    default:
        return x;
    }
}

inline int32_t PicCoder::ContextIndex(int32_t a, int32_t b, int32_t c, int32_t d) {
    return std::abs(81 * Quantise(d - a) + 9 * Quantise(a - c) + Quantise(c - b));
}

inline uint8_t PicCoder::Prediction(int32_t predictor, int32_t a, int32_t b, int32_t c) {
    switch (predictor) {
    case 0:
        return static_cast<uint8_t>(a);
    case 1:
        return static_cast<uint8_t>(b);
    case 2:
        return static_cast<uint8_t>((a + b) >> 1);
    default:
        return static_cast<uint8_t>(a + b - c);
    }
}

inline unsigned PicCoder::RiceBits(const Context& context) {
    return static_cast<unsigned>(std::bit_width(static_cast<uint32_t>(context.average / context.used)));
}

inline void PicCoder::Learn(Context& context, int32_t error, int32_t x, int32_t a, int32_t b, int32_t c) {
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
