#pragma once
// Archive and entry comments: stored packed inside their header with a small code of their own,
// literals and copies from a position predicted by the two bytes before.

#include <cstdint>
#include <span>
#include <string>

namespace kuv::ace {

// The comment text (the writer's code page, usually with CR LF line ends) of a packed comment as
// the header holds it. Throws Failure(DamagedData) for a stream that is corrupt or too short.
std::string DecodeComment(std::span<const uint8_t> packed);

} // namespace kuv::ace
