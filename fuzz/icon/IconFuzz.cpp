// An icon file comes with a release: any bytes must give a picture within the icon limits or
// none, never a fault, and the picture's pixels must fill exactly its size.
#include <cstdint>
#include <cstdlib>
#include <span>

#include "toolkit/canvas/IconImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto image = toolkit::DecodeIcon(std::span<const uint8_t>(data, size));
    if (!image) return 0;
    if (image->Width < 1 || image->Width > 256 || image->Height < 1 || image->Height > 256) std::abort();
    if (image->Rgba.size() != 4 * static_cast<size_t>(image->Width) * static_cast<size_t>(image->Height))
        std::abort();
    return 0;
}
