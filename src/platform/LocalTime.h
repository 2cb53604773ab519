#pragma once
// The civil time of a moment in the local time zone.

#include <ctime>

namespace platform {

// False when the system cannot convert the moment.
inline bool LocalTime(std::time_t moment, std::tm& local) {
#ifdef _WIN32
    return localtime_s(&local, &moment) == 0;
#else
    return localtime_r(&moment, &local) != nullptr;
#endif
}

} // namespace platform
