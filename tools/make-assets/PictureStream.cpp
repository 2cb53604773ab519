/*
 * Writes a JPEG file as picture data through one ByteWriter: the name's length byte and
 * characters, the file size in 32 bits, then the file's bytes.
 */
#include "PictureStream.h"

#include "ByteWriter.h"

#include <string_view>

std::vector<uint8_t> EncodeJpegPicture(const std::vector<uint8_t>& jpegFile) {
    constexpr std::string_view ClassName = "TJPEGImage";
    ByteWriter out;
    out.U8(static_cast<uint8_t>(ClassName.size()));
    for (char c : ClassName) out.U8(static_cast<uint8_t>(c));
    out.U32(static_cast<uint32_t>(jpegFile.size()));
    out.Bytes(jpegFile);
    return out.Take();
}
