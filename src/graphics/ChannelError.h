#pragma once

#include <stdexcept>

namespace graphics {

// The one error of the channel unit; its message is one of the three below.
class EChannelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* SOnly256Colors = "Channels support 256-colors bitmaps only!";
inline constexpr const char* SInvalidStreamFormat = "Invalid stream format!";
inline constexpr const char* SCreateDIBSection = "Unable to Create DIB Section!";

} // namespace graphics
