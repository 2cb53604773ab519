#pragma once
// MS-DOS date and time fields.

#include <cstdint>
#include <string>

namespace kuv::ace {

struct DosTime {
    int year = 1980, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool valid = false; // false for impossible fields such as day 0 (common for directories)

    static DosTime FromPacked(uint32_t packed);
    std::string ToString() const; // "YYYY-MM-DD HH:MM:SS", or "-" when not valid
};

} // namespace kuv::ace
