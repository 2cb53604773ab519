#pragma once

#include "ace/Result.h"

#include <cstdint>

namespace engine {

// How a failure of the archive library becomes one of the engine's codes. stoppedByCaller tells
// that the caller's volume callback declined to go on without a missing volume.
std::int32_t OpenStatusFor(kuv::ace::ErrorCode code);
std::int32_t ProcessCodeFor(kuv::ace::ErrorCode code, bool stoppedByCaller);
std::int32_t HeaderCodeFor(kuv::ace::ErrorCode code, bool stoppedByCaller);

} // namespace engine
