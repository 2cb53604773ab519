/*
 * Encodes an 8-bit RGB image as a progressive JPEG held in memory. Compressor owns the libjpeg
 * state, error manager and output buffer, and its destructor releases them. Library errors become
 * exceptions, so a failure partway through still frees everything. The encoder sets parameters,
 * feeds rows top to bottom, finishes, and copies the buffer out.
 */
#include "JpegWriter.h"

#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

// Replaces libjpeg's default error exit, which ends the process, with a C++ exception carrying the
// library's formatted message.
[[noreturn]] void ThrowOnError(j_common_ptr info) {
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    throw std::runtime_error(std::string("JPEG encoding failed: ") + message);
}

struct Compressor {
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;

    Compressor() {
        info.err = jpeg_std_error(&errors);
        errors.error_exit = ThrowOnError;
        jpeg_create_compress(&info);
        // The library writes into a buffer it allocates and grows itself; the destructor releases
        // it with std::free.
        jpeg_mem_dest(&info, &buffer, &size);
    }
    ~Compressor() {
        jpeg_destroy_compress(&info);
        std::free(buffer);
    }
};

} // namespace

std::vector<uint8_t> EncodeProgressiveJpeg(const Image8& image, int quality, ChromaSampling sampling) {
    Compressor compressor;
    jpeg_compress_struct& info = compressor.info;
    info.image_width = static_cast<JDIMENSION>(image.width);
    info.image_height = static_cast<JDIMENSION>(image.height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Defaults are set after the input colour space, which they depend on, and before quality and
    // progression, which they would otherwise reset.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    info.optimize_coding = TRUE;
    // The sampling factors go on component 0 (luma). With 2 × 2 there, Half stores chroma at half
    // resolution in both directions; Full keeps 1 × 1.
    const int horizontal = sampling == ChromaSampling::Full ? 1 : 2;
    info.comp_info[0].h_samp_factor = horizontal;
    info.comp_info[0].v_samp_factor = horizontal;
    jpeg_simple_progression(&info);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is non-const, so the image's const pixel row is cast to it.
        JSAMPROW row = const_cast<JSAMPROW>(image.Pixel(0, static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    return std::vector<uint8_t>(compressor.buffer, compressor.buffer + compressor.size);
}
