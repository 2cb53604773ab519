/*
 * Writes a framebuffer as an 8-bit RGB PNG with libpng; SaveScreenshot does this for the frame a
 * form last painted.
 */
#include "support/Screenshot.h"

#include "platform/StdioFile.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "toolkit/base/Form.h"
#include "toolkit/classes/Exception.h"

namespace toolkit {

void SavePng(const TDibSection& pixels, const std::string& path) {
    const platform::StdioFile file = platform::OpenStdioFile(path.c_str(), "wb");
    if (!file) throw Exception("Cannot create file " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // The guard frees both PNG structures on every exit, including the exceptions thrown below,
    // and the file closes after it because it was declared first.
    struct TPngGuard {
        png_structp& png;
        png_infop& info;
        ~TPngGuard() { png_destroy_write_struct(&png, &info); }
    } guard{png, info};
    if (!png || !info) throw Exception("Cannot write PNG " + path);
    const auto view = pixels.Pixels();
    std::vector<png_byte> row(static_cast<std::size_t>(view.Width) * 3);
    // libpng jumps back here on a write error, and the error becomes an exception.
    if (setjmp(png_jmpbuf(png))) throw Exception("Cannot write PNG " + path);
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(view.Width), static_cast<png_uint_32>(view.Height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < view.Height; ++y) {
        const uint8_t* source = view.Row(y);
        for (int32_t x = 0; x < view.Width; ++x) {
            // The source rows hold the channels in reverse order, so the first and third bytes
            // swap.
            row[3 * x] = source[3 * x + 2];
            row[3 * x + 1] = source[3 * x + 1];
            row[3 * x + 2] = source[3 * x];
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
}

void SaveScreenshot(const TForm& form, const std::string& path) {
    const TDibSection* frame = form.Framebuffer();
    if (!frame) throw Exception("Window " + form.Name() + " has not been painted");
    SavePng(*frame, path);
}

} // namespace toolkit
