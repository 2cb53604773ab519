#pragma once

#include <memory>

#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/DibSection.h"
#include "toolkit/canvas/Graphic.h"

namespace toolkit {

// A 24-bit picture in memory with a canvas to draw on it. Empty (0 x 0) until sized or loaded.
class TBitmap : public TGraphic {
public:
    // Side limit of a bitmap read from outside.
    static constexpr int32_t MaxSide = 16384;

    TBitmap() = default;

    std::string ClassName() const override { return "TBitmap"; }
    std::unique_ptr<TGraphic> Clone() const override;
    int32_t Width() const override { return FDib ? FDib->Width() : 0; }
    int32_t Height() const override { return FDib ? FDib->Height() : 0; }
    void Draw(TCanvas& canvas, const TRect& rect) const override;

    // Stored data: a 32-bit byte count, then a BMP file (none for an empty bitmap).
    void ReadData(TByteReader& stream) override;
    void WriteData(TByteWriter& stream) const override;
    // A BMP file: uncompressed, 8 bits with a palette or 24 bits, either row order.
    void LoadFromBytes(std::span<const uint8_t> fileBytes) override;

    // New zero-filled pixels of the given size (0 in either empties the bitmap).
    void SetSize(int32_t width, int32_t height);
    // Null while empty.
    TCanvas* Canvas() { return FDib ? &FCanvas : nullptr; }
    TPixelBuffer Pixels() const { return FDib ? FDib->Pixels() : TPixelBuffer{}; }

private:
    std::unique_ptr<TDibSection> FDib;
    TCanvas FCanvas;
};

} // namespace toolkit
