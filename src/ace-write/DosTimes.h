#pragma once
// MS-DOS dates and times (local time) for the archives and entries a writer writes.

#include "ace/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>

namespace kuv::ace {

// The MS-DOS time of a moment given in seconds since 1970, clamped to the years 1980..2107 the
// format can hold.
uint32_t DosTimeFromUnix(int64_t seconds);

// The MS-DOS time of a file's modification time.
uint32_t DosTimeOf(std::filesystem::file_time_type time);

// The moment SOURCE_DATE_EPOCH names (decimal seconds since 1970), the convention of reproducible
// builds, into `epoch`; left empty when the variable is not set or empty. Anything but digits in it
// fails with BadUsage rather than quietly meaning "now".
Result SourceDateEpoch(std::optional<int64_t>& epoch);

} // namespace kuv::ace
