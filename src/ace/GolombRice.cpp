#include "ace/GolombRice.h"

#include "ace/Result.h"

#include <bit>

namespace kuv::ace {

uint32_t ReadRiceSlowly(BitReader& bits, unsigned k, uint32_t limit) {
    uint64_t value = bits.Read(k);
    const uint64_t step = uint64_t{1} << k;
    // The unary part, up to 31 bits at a time: the count of 1 bits before the first 0.
    while (true) {
        const uint32_t ahead = bits.Peek(BitReader::MaxBits) << 1; // left-aligned, lowest bit 0
        const auto ones = static_cast<unsigned>(std::countl_one(ahead));
        value += step * ones;
        if (value > limit) Fail(ErrorCode::DamagedData, "Golomb-Rice number out of range");
        if (ones < BitReader::MaxBits) {
            bits.Skip(ones + 1);
            return static_cast<uint32_t>(value);
        }
        bits.Skip(ones);
    }
}

} // namespace kuv::ace
