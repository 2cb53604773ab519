/*
 * Makes zero-filled 24-bit pixel blocks with rows padded to four bytes. A bad size, an oversize
 * block or a failed allocation yields null rather than an exception.
 */
#include "toolkit/canvas/DibSection.h"

#include <new>

namespace toolkit {

std::unique_ptr<TDibSection> TDibSection::Create(int32_t width, int32_t height) {
    if (width < 1 || height < 1) return nullptr;
    // Three bytes per pixel rounded up to a multiple of 4: width 5 gives 15, padded to 16.
    const int64_t stride = (int64_t{3} * width + 3) & ~int64_t{3};
    if (stride * height > MaxBytes) return nullptr;
    try {
        return std::unique_ptr<TDibSection>(new TDibSection(width, height, static_cast<int32_t>(stride)));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

TDibSection::TDibSection(int32_t width, int32_t height, int32_t stride)
    : FWidth(width), FHeight(height), FStride(stride),
      FBits(new uint8_t[static_cast<size_t>(stride) * static_cast<size_t>(height)]()) {}

} // namespace toolkit
