/*
 * Wraps one FreeType library and face behind a private Library object. Every public call first
 * sets the pixel size and then renders characters one at a time into the face's single glyph slot.
 * Each Render therefore replaces the previous glyph, and a size change affects later calls.
 * DrawCentred builds on Measure and Draw.
 */
#include "Typeface.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <stdexcept>

struct Typeface::Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    // A constructor that throws after make_unique still runs this, releasing whatever was opened.
    // The face goes before the library it belongs to.
    ~Library() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    void SetSize(int pixelSize) const {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0)
            throw std::runtime_error("font size not available");
    }

    // Renders one character into the face's glyph slot.
    FT_GlyphSlot Render(char c) const {
        // The unsigned char cast turns bytes above 127 into codes 128 to 255 instead of negative
        // values.
        if (FT_Load_Char(face, static_cast<unsigned char>(c), FT_LOAD_RENDER) != 0)
            throw std::runtime_error("font has no glyph for a character");
        return face->glyph;
    }
};

Typeface::Typeface(const std::string& fontPath) : library_(std::make_unique<Library>()) {
    if (FT_Init_FreeType(&library_->library) != 0) throw std::runtime_error("FreeType did not start");
    if (FT_New_Face(library_->library, fontPath.c_str(), 0, &library_->face) != 0)
        throw std::runtime_error("cannot load font " + fontPath);
}

Typeface::~Typeface() = default;

double Typeface::Measure(std::string_view text, int pixelSize, double tracking) const {
    library_->SetSize(pixelSize);
    double width = 0;
    // Advances are in 1/64-pixel units.
    for (char c : text) width += library_->Render(c)->advance.x / 64.0 + tracking;
    // The tracking after the last letter is taken back. For example, advances of 10 and 12 with
    // tracking 1 measure 10 + 1 + 12 = 23.
    return text.empty() ? 0 : width - tracking;
}

void Typeface::Draw(Plane& target, std::string_view text, int pixelSize, double left, double baseline,
                    double tracking) const {
    library_->SetSize(pixelSize);
    double pen = left;
    const int baseY = static_cast<int>(std::lround(baseline));
    for (char c : text) {
        const FT_GlyphSlot glyph = library_->Render(c);
        const FT_Bitmap& bitmap = glyph->bitmap;
        // The pen is rounded per glyph so bitmaps land on whole pixels. Fractional advances still
        // build up in pen.
        const int originX = static_cast<int>(std::lround(pen)) + glyph->bitmap_left;
        const int originY = baseY - glyph->bitmap_top;
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = originX + static_cast<int>(column), y = originY + static_cast<int>(row);
                if (x < 0 || y < 0 || x >= target.Width() || y >= target.Height()) continue;
                // Rows are pitch bytes apart, which can be more than the bitmap width.
                const double coverage = bitmap.buffer[row * bitmap.pitch + column] / 255.0;
                target.At(x, y) = std::min(1.0, target.At(x, y) + coverage);
            }
        }
        pen += glyph->advance.x / 64.0 + tracking;
    }
}

void Typeface::DrawCentred(Plane& target, std::string_view text, int pixelSize, double centreX,
                           double centreY, double tracking) const {
    library_->SetSize(pixelSize);
    // The height of 'H' above the baseline stands for the cap height. Putting the baseline half of
    // it below centreY centres the capitals on that point.
    const double capHeight = library_->Render('H')->bitmap_top;
    const double width = Measure(text, pixelSize, tracking);
    Draw(target, text, pixelSize, std::round(centreX - width / 2), std::round(centreY + capHeight / 2),
         tracking);
}
