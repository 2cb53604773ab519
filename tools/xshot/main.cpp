// xshot OUTPUT.png [WINDOW-ID]
// xshot --mean WINDOW-ID X Y WIDTH HEIGHT
// Saves what the X server shows, the whole screen or the rectangle of one window, as a PNG; or
// prints the mean red, green and blue (0..255) of a rectangle of a window, so that scripts can
// tell a change on the screen without an image tool.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <png.h>

#include "platform/StdioFile.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// Deleter for unique_ptr, so the display is closed on every return from main.
struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
struct ImageDestroyer {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// Shifts the mask down to its lowest set bit, takes the pixel's field and scales it to 0..255. For
// a red mask 0xF800 the shift is 11, and a field of 16 gives 16*255/31 = 131. A zero mask gives 0
// instead of looping forever.
unsigned Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    return static_cast<unsigned>(((pixel >> shift) & mask) * 255 / mask);
}

bool WritePng(const char* path, XImage& image) {
    const platform::StdioFile file = platform::OpenStdioFile(path, "wb");
    if (!file) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // After this point libpng jumps back here on any error. The structures are then freed and the
    // call reports failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    // Always 8-bit RGB without alpha, whatever the screen's depth.
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One row buffer of 3 bytes per pixel, reused for every row.
    std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // XGetPixel reads the pixel in the image's own depth and byte order; Channel then
            // splits it by the image's masks.
            const unsigned long pixel = XGetPixel(&image, x, y);
            row[x * 3 + 0] = static_cast<png_byte>(Channel(pixel, image.red_mask));
            row[x * 3 + 1] = static_cast<png_byte>(Channel(pixel, image.green_mask));
            row[x * 3 + 2] = static_cast<png_byte>(Channel(pixel, image.blue_mask));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

void PrintMean(const XImage& image) {
    unsigned long long sums[3] = {};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // XGetPixel takes a non-const image, hence the cast; the image is only read.
            const unsigned long pixel = XGetPixel(const_cast<XImage*>(&image), x, y);
            sums[0] += Channel(pixel, image.red_mask);
            sums[1] += Channel(pixel, image.green_mask);
            sums[2] += Channel(pixel, image.blue_mask);
        }
    }
    const unsigned long long count = static_cast<unsigned long long>(image.width) * image.height;
    // Integer division truncates each mean.
    std::printf("%llu %llu %llu\n", sums[0] / count, sums[1] / count, sums[2] / count);
}

} // namespace

int main(int argc, char** argv) {
    // Mean mode needs exactly six arguments after the program name; otherwise one or two are
    // accepted.
    const bool mean = argc == 7 && std::string_view(argv[1]) == "--mean";
    if (!mean && (argc < 2 || argc > 3)) {
        std::fprintf(stderr, "usage: xshot OUTPUT.png [WINDOW-ID]\n       xshot --mean WINDOW-ID X Y WIDTH HEIGHT\n");
        return 2;
    }
    const char* windowArgument = mean ? argv[2] : argc == 3 ? argv[2] : nullptr;
    std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) {
        std::fprintf(stderr, "xshot: no X display\n");
        return 1;
    }
    // The capture always reads from the root window, so a window's rectangle shows whatever lies
    // on top of it on the screen.
    const Window root = DefaultRootWindow(display.get());
    XWindowAttributes rootAttributes{};
    XGetWindowAttributes(display.get(), root, &rootAttributes);
    int left = 0, top = 0, width = rootAttributes.width, height = rootAttributes.height;
    if (windowArgument) {
        // Base 0 accepts decimal, or hexadecimal with a 0x prefix.
        const Window window = std::strtoul(windowArgument, nullptr, 0);
        XWindowAttributes attributes{};
        Window child = 0;
        if (!XGetWindowAttributes(display.get(), window, &attributes) ||
            !XTranslateCoordinates(display.get(), window, root, 0, 0, &left, &top, &child)) {
            std::fprintf(stderr, "xshot: no window %s\n", windowArgument);
            return 1;
        }
        width = attributes.width;
        height = attributes.height;
        if (mean) {
            const int x = std::atoi(argv[3]), y = std::atoi(argv[4]);
            const int w = std::atoi(argv[5]), h = std::atoi(argv[6]);
            // The rectangle is in window coordinates and must lie wholly inside the window.
            if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > width || y + h > height) {
                std::fprintf(stderr, "xshot: the rectangle is not inside window %s\n", windowArgument);
                return 2;
            }
            left += x, top += y, width = w, height = h;
        }
        // Keep to the screen.
        if (left < 0) width += left, left = 0;
        if (top < 0) height += top, top = 0;
        // For example, a window at left -10 that is 100 wide has been cut to left 0 and width 90.
        // The right and bottom edges are cut the same way.
        if (left + width > rootAttributes.width) width = rootAttributes.width - left;
        if (top + height > rootAttributes.height) height = rootAttributes.height - top;
        if (width <= 0 || height <= 0) {
            std::fprintf(stderr, "xshot: window %s is off the screen\n", windowArgument);
            return 1;
        }
    }
    // ZPixmap with AllPlanes returns whole pixel values, which Channel decodes with the image's
    // masks.
    std::unique_ptr<XImage, ImageDestroyer> image(XGetImage(display.get(), root, left, top,
                                                            static_cast<unsigned>(width),
                                                            static_cast<unsigned>(height), AllPlanes, ZPixmap));
    if (image && mean) {
        PrintMean(*image);
        return 0;
    }
    // In this mode argv[1] is the output path.
    if (!image || !WritePng(argv[1], *image)) {
        std::fprintf(stderr, "xshot: cannot save %s\n", argv[1]);
        return 1;
    }
    return 0;
}
