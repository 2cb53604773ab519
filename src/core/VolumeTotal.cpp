/*
 * Trims every byte up to and including space from both ends, drops one leading '+', and reads the
 * rest with std::from_chars in base 10. The number must use up all of the remaining text and be at
 * least 1.
 */
#include "core/VolumeTotal.h"

#include <charconv>

namespace core {

namespace {

// The cast to unsigned char keeps bytes of 0x80 and above from counting as blanks, since a plain
// char may hold them as negative values.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

} // namespace

std::optional<std::int32_t> VolumeTotal(std::string_view numberOfZips) {
    while (!numberOfZips.empty() && IsBlankOrControl(numberOfZips.front())) numberOfZips.remove_prefix(1);
    while (!numberOfZips.empty() && IsBlankOrControl(numberOfZips.back())) numberOfZips.remove_suffix(1);
    // Only one '+' is dropped, because from_chars does not take one: "+7" gives 7, while "++7"
    // fails.
    if (!numberOfZips.empty() && numberOfZips.front() == '+') numberOfZips.remove_prefix(1);
    std::int32_t value = 0;
    const char* end = numberOfZips.data() + numberOfZips.size();
    auto [stop, error] = std::from_chars(numberOfZips.data(), end, value);
    // For "4x" the parse stops at 'x', so stop is not end; a value too large for 32 bits gives
    // result_out_of_range.
    if (numberOfZips.empty() || error != std::errc() || stop != end || value < 1) return std::nullopt;
    return value;
}

} // namespace core
