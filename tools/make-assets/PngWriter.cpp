/*
 * Writes an RGBA buffer as a PNG with libpng. It checks the buffer size, opens the file, creates
 * the write and info structures, then writes the header, each row and the end. Errors raised
 * inside libpng jump back to the setjmp point, which frees the structures and throws.
 */
#include "PngWriter.h"

#include "platform/StdioFile.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

void WritePngRgba(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    if (rgba.size() != static_cast<size_t>(width) * height * 4)
        throw std::runtime_error("PNG pixel count mismatch");
    const platform::StdioFile file = platform::OpenStdioFile(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot create " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error("libpng could not start");
    }
    // libpng reports errors by jumping back here, so this must be set before the first call that
    // can fail.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("cannot write " + path);
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Row y starts at byte y × width × 4; with width 100, row 2 starts at byte 800.
    for (int y = 0; y < height; ++y) png_write_row(png, &rgba[static_cast<size_t>(y) * width * 4]);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}
