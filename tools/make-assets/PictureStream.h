#pragma once
// The stored "Data" of a picture holding a JPEG: the class name "TJPEGImage" with a length byte
// in front, a 32-bit byte count, then the JPEG file.

#include <cstdint>
#include <vector>

std::vector<uint8_t> EncodeJpegPicture(const std::vector<uint8_t>& jpegFile);
