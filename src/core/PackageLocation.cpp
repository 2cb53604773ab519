#include "core/PackageLocation.h"

#include <stdexcept>

namespace core {

namespace {

// Each constant is its marker followed by seven digits. They are volatile so that every read
// comes from the file as mkinstaller patched it, never from a value the compiler folded in.
#define KUV_PACKAGE_MARKER(name) "\x1bKUV:" name "="
[[gnu::used]] volatile const char PackageOffset[] = KUV_PACKAGE_MARKER("PackageOffset") "0000000";
[[gnu::used]] volatile const char PackageLength[] = KUV_PACKAGE_MARKER("PackageLength") "0000000";
#undef KUV_PACKAGE_MARKER

static_assert(sizeof PackageOffset == PackageOffsetMarker.size() + PackageDigits + 1);
static_assert(sizeof PackageLength == PackageLengthMarker.size() + PackageDigits + 1);

template <std::size_t N>
std::string DigitsAfterMarker(volatile const char (&constant)[N]) {
    std::string digits;
    for (std::size_t i = N - 1 - PackageDigits; i < N - 1; ++i) digits += constant[i];
    return digits;
}

} // namespace

PackageLocation ProgramPackageLocation() { return {DigitsAfterMarker(PackageOffset), DigitsAfterMarker(PackageLength)}; }

std::uint32_t PackageNumber(std::string_view text) {
    if (text.empty() || text.size() > PackageDigits)
        throw std::runtime_error("'" + std::string(text) + "' is not a valid integer value");
    std::uint32_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') throw std::runtime_error("'" + std::string(text) + "' is not a valid integer value");
        value = value * 10 + static_cast<std::uint32_t>(c - '0');
    }
    return value;
}

std::string PackageNumberText(std::uint32_t value) {
    if (value > MaxPackageNumber) throw std::out_of_range("a package number has at most seven digits");
    std::string text = std::to_string(value);
    return std::string(PackageDigits - text.size(), '0') + text;
}

} // namespace core
