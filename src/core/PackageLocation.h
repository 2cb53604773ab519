#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Where the setup package lies in a file: its offset and length as seven-digit decimal texts.
struct PackageLocation {
    std::string offsetText;
    std::string lengthText;
};

inline constexpr std::size_t PackageDigits = 7;
// The largest number seven digits hold: the limit of an offset and of a length.
inline constexpr std::uint32_t MaxPackageNumber = 9'999'999;

// The texts in the program file are each preceded by a marker found nowhere else in it, so that
// mkinstaller can find them in a built executable and write the package's offset and length there.
inline constexpr std::string_view PackageOffsetMarker = "\x1bKUV:PackageOffset=";
inline constexpr std::string_view PackageLengthMarker = "\x1bKUV:PackageLength=";

// PackageOffset and PackageLength as this program's file holds them ("0000000" in a build that no
// package was appended to).
PackageLocation ProgramPackageLocation();

// The value of one of the texts: decimal digits only, leading zeros allowed. Throws
// std::runtime_error for any other text.
std::uint32_t PackageNumber(std::string_view text);

// The seven-digit text of value (at most MaxPackageNumber).
std::string PackageNumberText(std::uint32_t value);

} // namespace core
