#include "TextEncoding.h"

#include <iconv.h>

#include <cerrno>

namespace kuv::acetool {
namespace {

// Converts all of `text`; false when iconv refuses a byte sequence or the conversion.
bool Convert(const char* from, std::string_view text, std::string& out) {
    const iconv_t converter = iconv_open("UTF-8", from);
    if (converter == reinterpret_cast<iconv_t>(-1)) return false;
    out.clear();
    std::string input(text);
    char* in = input.data();
    size_t inLeft = input.size();
    bool ok = true;
    while (inLeft > 0) {
        char buffer[1024];
        char* next = buffer;
        size_t outLeft = sizeof buffer;
        const size_t done = iconv(converter, &in, &inLeft, &next, &outLeft);
        out.append(buffer, static_cast<size_t>(next - buffer));
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(converter);
    return ok;
}

} // namespace

std::string ToUtf8(std::string_view text) {
    std::string converted;
    // UTF-8 to UTF-8 is iconv's check of the sequences.
    if (Convert("UTF-8", text, converted)) return converted;
    if (Convert("CP437", text, converted)) return converted;
    return std::string(text);
}

} // namespace kuv::acetool
