/*
 * Compresses an RGB image, given pixel by pixel, into an in-memory JPEG with libjpeg, asking the
 * callback for each pixel of each row from top to bottom.
 */
#include "support/EncodeJpeg.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

namespace support {

std::vector<uint8_t> EncodeJpeg(int width, int height, const JpegPixel& pixel, JpegOptions options) {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output and sets out and size; the buffer is copied, and then freed
    // with free after the compressor is destroyed.
    jpeg_mem_dest(&info, &out, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so they are set after it and before the quality and
    // the progression.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, options.Quality, TRUE);
    if (options.Progressive) jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    while (info.next_scanline < info.image_height) {
        const int y = static_cast<int>(info.next_scanline);
        for (int x = 0; x < width; ++x) {
            const std::array<uint8_t, 3> rgb = pixel(x, y);
            for (size_t k = 0; k < 3; ++k) row[3 * static_cast<size_t>(x) + k] = rgb[k];
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    std::vector<uint8_t> bytes(out, out + size);
    jpeg_destroy_compress(&info);
    std::free(out);
    return bytes;
}

} // namespace support
