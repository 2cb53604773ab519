/*
 * Unpacks the MS-DOS date-time word into fields and formats them, marking the time invalid when a
 * field is out of range.
 */
#include "ace/DosTime.h"

#include <cstdio>

namespace kuv::ace {

DosTime DosTime::FromPacked(uint32_t packed) {
    DosTime time;
    // Seconds are stored in two-second units; 5 bits reach 62, which the range check refuses.
    const int second = static_cast<int>(packed & 0x1F) * 2;
    const int minute = static_cast<int>((packed >> 5) & 0x3F);
    const int hour = static_cast<int>((packed >> 11) & 0x1F);
    const int day = static_cast<int>((packed >> 16) & 0x1F);
    const int month = static_cast<int>((packed >> 21) & 0x0F);
    const int year = static_cast<int>(packed >> 25) + 1980;
    // Days are not checked against the month's length, so February 31 passes; the year spans
    // 1980..2107.
    if (second > 59 || minute > 59 || hour > 23 || day < 1 || month < 1 || month > 12) return time;
    time = {year, month, day, hour, minute, second, true};
    return time;
}

std::string DosTime::ToString() const {
    if (!valid) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return text;
}

} // namespace kuv::ace
