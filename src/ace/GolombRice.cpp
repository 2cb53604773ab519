#include "ace/GolombRice.h"

#include "ace/Result.h"

namespace kuv::ace {

uint32_t ReadRice(BitReader& bits, unsigned k, uint32_t limit) {
    uint64_t value = bits.Read(k);
    const uint64_t step = uint64_t{1} << k;
    while (bits.Read(1) == 1) {
        value += step;
        if (value > limit) Fail(ErrorCode::DamagedData, "Golomb-Rice number out of range");
    }
    if (value > limit) Fail(ErrorCode::DamagedData, "Golomb-Rice number out of range");
    return static_cast<uint32_t>(value);
}

} // namespace kuv::ace
