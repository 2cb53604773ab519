/*
 * Lists candidate names for the volume after `current`, in the order to try. The extension after
 * the final dot of the file name decides the next name. Cnn goes to C(nn+1), tried in both letter
 * cases with the case of the first volume's extension preferred. C99 goes to 100, nnn goes to
 * nnn+1 up to 999, and any other extension goes to C00. After 999 the list is empty.
 */
#include "ace/VolumeNames.h"

#include <cctype>

namespace kuv::ace {
namespace {

struct SplitName {
    std::string stem;      // everything up to and including the final dot
    std::string extension; // after the final dot of the file name
};

SplitName Split(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.rfind('.');
    // A dot inside a directory name is ignored. Without an extension the stem is path + ".", so
    // "dir.x/arc" leads to "dir.x/arc.C00".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {path + ".", ""};
    return {path.substr(0, dot + 1), path.substr(dot + 1)};
}

bool IsDigits(const std::string& text, size_t from) {
    if (from >= text.size()) return false;
    for (size_t i = from; i < text.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

bool PrefersUpperCase(const std::string& extension) {
    // Upper case is preferred only with at least one capital and no lower-case letter: "ACE" yes,
    // "Ace" and "123" no.
    bool upper = false;
    for (char c : extension) {
        if (std::islower(static_cast<unsigned char>(c))) return false;
        if (std::isupper(static_cast<unsigned char>(c))) upper = true;
    }
    return upper;
}

// `value` written with exactly `width` decimal digits (it is below 10^width).
std::string Digits(int value, int width) {
    std::string text(static_cast<size_t>(width), '0');
    // Fills digits from the right. Example: 7 with width 2 gives "07".
    for (int i = width - 1; i >= 0; --i, value /= 10) text[static_cast<size_t>(i)] = static_cast<char>('0' + value % 10);
    return text;
}

} // namespace

std::vector<std::string> NextVolumeNames(const std::string& current, const std::string& first) {
    const SplitName name = Split(current);
    const std::string& extension = name.extension;
    const bool upperFirst = PrefersUpperCase(Split(first).extension);
    const char preferred = upperFirst ? 'C' : 'c';
    const char other = upperFirst ? 'c' : 'C';

    // Example: "a.c05" after a first volume "a.ACE" gives "a.C06", then "a.c06".
    if (extension.size() == 3 && (extension[0] == 'c' || extension[0] == 'C') && IsDigits(extension, 1)) {
        const int number = std::stoi(extension.substr(1));
        // After 99, the name continues with three digits, which the next branch carries on.
        if (number == 99) return {name.stem + "100"};
        return {name.stem + preferred + Digits(number + 1, 2), name.stem + other + Digits(number + 1, 2)};
    }
    if (extension.size() == 3 && IsDigits(extension, 0)) {
        const int number = std::stoi(extension);
        if (number == 999) return {};
        return {name.stem + Digits(number + 1, 3)};
    }
    return {name.stem + preferred + "00", name.stem + other + "00"};
}

} // namespace kuv::ace
