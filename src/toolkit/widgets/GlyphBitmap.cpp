/*
 * Holds a button glyph bitmap. Every change goes through SetBitmap, which calls OnChange when it
 * is set. DrawImage cuts the bitmap into equal-width images and copies one of them pixel by pixel,
 * skipping the key colour. ReadData and WriteData stream the bitmap, always writing a bitmap even
 * when none is held, and DoWrite compares those bytes with an ancestor's to decide whether storing
 * is needed.
 */
#include "toolkit/widgets/GlyphBitmap.h"

namespace toolkit {

void TGlyphBitmap::SetBitmap(std::unique_ptr<TBitmap> bitmap) {
    FBitmap = std::move(bitmap);
    if (OnChange) OnChange();
}

void TGlyphBitmap::DrawImage(TCanvas& canvas, int x, int y, int index, int count) const {
    if (Empty() || count <= 0 || index < 0 || index >= count) return;
    const TPixelBuffer pixels = FBitmap->Pixels();
    // Integer division: a 33-pixel-wide bitmap of 2 images gives 16-pixel images, and the spare
    // column is never drawn.
    const int width = pixels.Width / count;
    // The key colour is taken once, from column 0 of the last row, and used for every image.
    const uint8_t* corner = pixels.PixelAt(0, pixels.Height - 1);
    const TPixel seeThrough{corner[0], corner[1], corner[2]};
    for (int row = 0; row < pixels.Height; ++row)
        for (int column = 0; column < width; ++column) {
            const uint8_t* p = pixels.PixelAt(index * width + column, row);
            const TPixel pixel{p[0], p[1], p[2]};
            // Only an exact match of all three channels is skipped.
            if (pixel == seeThrough) continue;
            canvas.SetPixel({x + column, y + row}, RGB(pixel.Red, pixel.Green, pixel.Blue));
        }
}

void TGlyphBitmap::ReadData(TByteReader& stream) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->ReadData(stream);
    // An empty bitmap that was read is stored as null, so Empty is true either way.
    SetBitmap(bitmap->Empty() ? nullptr : std::move(bitmap));
}

void TGlyphBitmap::WriteData(TByteWriter& stream) const {
    // When no bitmap is held, an empty bitmap is written, which ReadData turns back into null.
    if (FBitmap)
        FBitmap->WriteData(stream);
    else
        TBitmap().WriteData(stream);
}

bool TGlyphBitmap::DoWrite(const TGlyphBitmap* ancestor) const {
    // With no ancestor to compare with, only a non-empty glyph is written.
    if (!ancestor) return !Empty();
    if (Empty() != ancestor->Empty()) return true;
    if (Empty()) return false;
    // Two non-empty glyphs are compared by their serialised bytes.
    TByteWriter mine, theirs;
    WriteData(mine);
    ancestor->WriteData(theirs);
    return mine.Bytes() != theirs.Bytes();
}

void TGlyphBitmap::Assign(const TGlyphBitmap* source) {
    if (!source || source->Empty()) {
        SetBitmap(nullptr);
        return;
    }
    // Clone's result is cast back to TBitmap, and this object owns the copy.
    auto copy = source->FBitmap->Clone();
    SetBitmap(std::unique_ptr<TBitmap>(static_cast<TBitmap*>(copy.release())));
}

} // namespace toolkit
