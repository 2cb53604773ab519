/*
 * Encodes PIC mode: the geometry as two Rice codes, then each row as a flag bit followed by what
 * PicCoder::CodeRow asks for. Before the real pass, every variant is tried on a copy of the model,
 * and the Rice bits each would cost are counted. The row is then coded for real with the cheapest
 * variant. Only this real pass advances coder_, so the trial passes leave the model as the decoder
 * will see it. The callbacks turn each byte into a signed error against the coder's prediction,
 * and either count that error or write it.
 */
#include "ace/PicEncoder.h"

#include "ace/GolombRice.h"

#include <algorithm>

namespace kuv::ace {

namespace {

// Writes the low k bits, then value >> k one-bits in chunks of at most 31, so the shift 1u << n
// cannot overflow, then a stop bit of zero. Example: k = 2 and value = 11 give the bits 3 (2
// bits), two ones and a zero, which is 5 bits in all.
void WriteRice(BitWriter& out, unsigned k, uint32_t value) {
    out.Write(value & ((1u << k) - 1), k);
    for (uint32_t ones = value >> k; ones > 0;) {
        const unsigned n = static_cast<unsigned>(std::min<uint32_t>(ones, 31));
        out.Write((1u << n) - 1, n);
        ones -= n;
    }
    out.Write(0, 1);
}

// Must match the length WriteRice produces: the k low bits, one bit per unit of the quotient, and
// the stop bit.
uint64_t RiceBits(unsigned k, uint32_t value) { return k + 1 + (value >> k); }

} // namespace

PicEncoder::PicEncoder(uint32_t width, uint32_t planes) : coder_(width, planes), row_(size_t{width} + planes) {}

void PicEncoder::WriteGeometry(BitWriter& out) const {
    WriteRice(out, 12, coder_.Width());
    WriteRice(out, 2, coder_.Planes());
}

void PicEncoder::EncodeRow(std::span<const uint8_t> row, BitWriter& out) {
    std::copy(row.begin(), row.end(), row_.begin());
    // Undoes the variant's filter, using the left neighbour or 0 in column 0, and wraps the
    // difference from the prediction into -128..127. Example: wanted 5 and prediction 250 give the
    // error 11.
    auto errorFor = [this](uint8_t prediction, uint32_t column, unsigned variant) {
        const uint8_t wanted = PicCoder::Unfilter(variant, row_[column], column == 0 ? 0 : row_[column - 1]);
        return static_cast<int32_t>(static_cast<int8_t>(wanted - prediction));
    };
    // Try each variant for the planes after the first on a copy of the model.
    unsigned bestVariant = 0;
    // The first variant tried always beats this. With one plane the loop does not run, and variant
    // 0 is used.
    uint64_t bestBits = UINT64_MAX;
    for (unsigned variant = 0; coder_.Planes() > 1 && variant < PicCoder::Variants; ++variant) {
        PicCoder trial = coder_;
        uint64_t bits = 0;
        trial.CodeRow(
            row_, [variant](uint32_t) { return variant; },
            [&](unsigned k, uint8_t prediction, uint32_t column, unsigned v) {
                const int32_t error = errorFor(prediction, column, v);
                bits += RiceBits(k, RiceOfSigned(error));
                return error;
            });
        // A strict comparison keeps the lower-numbered variant on ties.
        if (bits < bestBits) {
            bestBits = bits;
            bestVariant = variant;
        }
    }
    out.Write(1, 1);
    coder_.CodeRow(
        row_,
        [&](uint32_t) {
            // The chosen variant is written in 2 bits every time the coder asks for it.
            out.Write(bestVariant, 2);
            return bestVariant;
        },
        [&](unsigned k, uint8_t prediction, uint32_t column, unsigned v) {
            const int32_t error = errorFor(prediction, column, v);
            WriteRice(out, k, RiceOfSigned(error));
            return error;
        });
}

} // namespace kuv::ace
