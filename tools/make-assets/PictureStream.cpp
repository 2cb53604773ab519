#include "PictureStream.h"

#include "ByteWriter.h"

#include <string_view>

std::vector<uint8_t> EncodeJpegPicture(const std::vector<uint8_t>& jpegFile) {
    constexpr std::string_view kClassName = "TJPEGImage";
    ByteWriter out;
    out.U8(static_cast<uint8_t>(kClassName.size()));
    for (char c : kClassName) out.U8(static_cast<uint8_t>(c));
    out.U32(static_cast<uint32_t>(jpegFile.size()));
    out.Bytes(jpegFile);
    return out.Take();
}
