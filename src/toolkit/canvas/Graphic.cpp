/*
 * Reads a whole picture file into memory and hands its bytes to the graphic's own format loader.
 */
#include "toolkit/canvas/Graphic.h"

#include <fstream>
#include <vector>

namespace toolkit {

void TGraphic::LoadFromFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) throw EInvalidGraphic("Cannot open file \"" + path + "\"");
    const std::streamoff size = file.tellg();
    // A negative tellg means the size could not be found, and the cap refuses a huge file before
    // any memory is allocated.
    if (size < 0 || static_cast<uint64_t>(size) > MaxFileBytes) throw EInvalidGraphic("Picture file too large");
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size)) throw EInvalidGraphic("Cannot read file \"" + path + "\"");
    LoadFromBytes(bytes);
}

} // namespace toolkit
