#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/canvas/DibSection.h"
#include "toolkit/canvas/Graphic.h"

namespace toolkit {

// Decoding scale: 1/1, 1/2, 1/4 or 1/8 of the stored size.
enum TJPEGScale : uint8_t { jsFullSize, jsHalf, jsQuarter, jsEighth };

// A JPEG picture (baseline or progressive) kept as its file bytes and decoded on demand at its
// scale. Width and Height are those of the scaled decoding, the stored size divided by 1, 2, 4 or
// 8 and rounded up. Damaged data raises EInvalidGraphic; data that ends early decodes as far as it
// goes, the rest left as the decoder fills it.
class TJPEGImage : public TGraphic {
public:
    // Side limit of the stored picture; larger ones are refused before anything is decoded.
    static constexpr int32_t MaxSide = 16384;

    std::string ClassName() const override { return "TJPEGImage"; }
    std::unique_ptr<TGraphic> Clone() const override;
    int32_t Width() const override { return FWidth; }
    int32_t Height() const override { return FHeight; }
    void Draw(TCanvas& canvas, const TRect& rect) const override;

    // Stored data: a 32-bit byte count, then that many bytes of JPEG file.
    void ReadData(TByteReader& stream) override;
    void WriteData(TByteWriter& stream) const override;
    // Checks the header at once (raising on a damaged one) and drops any decoded pixels.
    void LoadFromBytes(std::span<const uint8_t> fileBytes) override;

    TJPEGScale Scale() const { return FScale; }
    // Drops the decoded pixels and raises OnChange if the scale differs.
    void SetScale(TJPEGScale scale);
    // Decodes now unless already decoded.
    void DIBNeeded() const;
    // The decoded pixels (decoding first if needed); empty for an empty picture.
    TPixelBuffer Pixels() const;
    // How many warnings the last decoding gave (data ending early is one).
    int WarningCount() const { return FWarnings; }

private:
    void ReadSize();

    std::vector<uint8_t> FData;
    TJPEGScale FScale = jsFullSize;
    int32_t FWidth = 0;
    int32_t FHeight = 0;
    mutable std::unique_ptr<TDibSection> FDib;
    mutable int FWarnings = 0;
};

} // namespace toolkit
