/*
 * Converts Unix seconds and file times into packed MS-DOS timestamps in local time, and reads
 * SOURCE_DATE_EPOCH for reproducible output. DosTimeOf goes through DosTimeFromUnix, which clamps
 * moments outside 1980..2107 to the format's ends.
 */
#include "ace-write/DosTimes.h"

#include "platform/LocalTime.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

namespace kuv::ace {

uint32_t DosTimeFromUnix(int64_t seconds) {
    std::tm local{};
    const bool converted = platform::LocalTime(static_cast<std::time_t>(seconds), local);
    if (!converted || local.tm_year < 80) return (1u << 21) | (1u << 16); // 1980-01-01
    if (local.tm_year > 80 + 127) return 0xFF9FBF7Du; // 2107-12-31 23:59:58
    // Packs years since 1980 from bit 25, month 21, day 16, hour 11, minute 5 and seconds halved.
    // A leap second (tm_sec 60) becomes 59, stored as 29.
    return static_cast<uint32_t>(local.tm_year - 80) << 25 | static_cast<uint32_t>(local.tm_mon + 1) << 21 |
           static_cast<uint32_t>(local.tm_mday) << 16 | static_cast<uint32_t>(local.tm_hour) << 11 |
           static_cast<uint32_t>(local.tm_min) << 5 | static_cast<uint32_t>(std::min(local.tm_sec, 59) / 2);
}

uint32_t DosTimeOf(std::filesystem::file_time_type time) {
    // The cast to whole seconds truncates toward zero.
    const auto system = std::chrono::file_clock::to_sys(time);
    return DosTimeFromUnix(std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count());
}

Result SourceDateEpoch(std::optional<int64_t>& epoch) {
    epoch.reset();
    const char* text = std::getenv("SOURCE_DATE_EPOCH");
    if (text == nullptr || *text == '\0') return Result::Success();
    const std::string_view digits(text);
    int64_t seconds = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), seconds);
    // from_chars accepts a leading '-', so it is refused separately; '+', trailing text and values
    // that overflow int64_t fail the first two tests.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.front() == '-')
        return Result::Error(ErrorCode::BadUsage,
                             "SOURCE_DATE_EPOCH is \"" + std::string(digits) + "\", not seconds since 1970");
    epoch = seconds;
    return Result::Success();
}

} // namespace kuv::ace
