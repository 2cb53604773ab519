// Feeds arbitrary bytes to the configuration reader as a whole file and looks up the installer's
// three keys plus names taken from the input itself.
#include "core/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    core::IniFile file(text);
    const std::string section = "KUV_INSTALLER";
    for (const char* key : {"Archive_FileName", "Install_Directory", "Number_Of_Zips"}) {
        std::string value = file.ReadString(section, key, "ERROR");
        if (value.size() > core::IniFile::MaxValueLength) std::abort();
    }
    // Names out of the input reach the matching on odd characters too.
    std::size_t split = text.find('\0');
    if (split != std::string::npos) {
        std::string value = file.ReadString(text.substr(0, split / 2), text.substr(split / 2, split - split / 2), "");
        if (value.size() > core::IniFile::MaxValueLength) std::abort();
    }
    return 0;
}
