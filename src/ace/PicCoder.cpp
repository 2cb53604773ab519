/*
 * Sets up a PIC row coder with a zeroed previous row of width + planes bytes; Unfilter reuses
 * Neighbour, which undoes Filter's plane step.
 */
#include "ace/PicCoder.h"

namespace kuv::ace {

PicCoder::PicCoder(uint32_t width, uint32_t planes)
    : width_(width), planes_(planes), previous_(size_t{width} + planes, 0) {}

bool PicCoder::IsValidGeometry(uint64_t width, uint64_t planes) {
    return width != 0 && planes != 0 && width + planes <= MaxRowBytes;
}

uint8_t PicCoder::Unfilter(unsigned variant, uint8_t value, uint8_t before) {
    return Neighbour(variant, value, before);
}

} // namespace kuv::ace
