/*
 * Converts text between UTF-8 and UTF-16 with the Win32 calls, in two passes: the first measures
 * the output and the second fills a buffer of exactly that size. Also turns a GetLastError code
 * into the system's message text, with a numeric fallback.
 */
#include "platform/win32/WideText.h"

#include "platform/win32/WindowsApi.h"

namespace platform {

std::wstring Widen(std::string_view utf8) {
    // Empty input is answered here, because the conversion functions fail when given a length of
    // zero.
    if (utf8.empty()) return {};
    // Passing an explicit length means the input needs no terminating null and none is counted in
    // the result, so a string_view that is not null-terminated works.
    const int size = static_cast<int>(utf8.size());
    // With flags 0, invalid UTF-8 is replaced with U+FFFD instead of failing the conversion.
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int size = static_cast<int>(wide.size());
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
    return utf8;
}

std::string SystemMessage(unsigned long error) {
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // When the system has no message for the code, the fallback gives the number instead, for
    // example "error 1234".
    if (length == 0 || text == nullptr) return "error " + std::to_string(error);
    std::string message = Narrow({text, length});
    ::LocalFree(text);
    // System messages end in a carriage return and line feed, and sometimes a space, which are
    // stripped here.
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}

} // namespace platform
