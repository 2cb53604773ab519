#pragma once

#include <array>
#include <string>
#include <string_view>

namespace core {

// The files the setup package leaves in the temporary directory, in the order the close deletes them.
inline constexpr std::array<std::string_view, 5> UnpackedFileNames = {"kuv.xm", "kuv1.jpg", "kuv2.jpg", "kuv3.jpg",
                                                                      "kuv.ini"};

// Deletes the file named name in directory (which ends in '/'). The name is matched without regard to
// case, as the package may store "KUV1.jpg" where the list says "kuv1.jpg": a file of exactly that
// name goes first, else the first one whose name differs only in case. One file at most is deleted;
// false when none was. Nothing is reported.
bool DeleteFileIgnoringCase(const std::string& directory, std::string_view name);

} // namespace core
