#pragma once
#include <functional>
#include <memory>

#include "toolkit/canvas/Bitmap.h"

namespace toolkit {

// A button glyph: a bitmap of one or more images of equal size side by side (normal, disabled),
// whose bottom-left pixel's colour is see-through. Stored as Glyph.Data through TStoredData.
class TGlyphBitmap {
public:
    TBitmap* Bitmap() const { return FBitmap.get(); }
    void SetBitmap(std::unique_ptr<TBitmap> bitmap);
    bool Empty() const { return !FBitmap || FBitmap->Empty(); }

    // Draws image `index` of `count` with its top-left corner at (x, y), leaving see-through pixels.
    void DrawImage(TCanvas& canvas, int x, int y, int index, int count) const;

    void ReadData(TByteReader& stream);
    void WriteData(TByteWriter& stream) const;
    bool DoWrite(const TGlyphBitmap* ancestor) const;
    void Assign(const TGlyphBitmap* source);

    std::function<void()> OnChange;

private:
    std::unique_ptr<TBitmap> FBitmap;
};

} // namespace toolkit
