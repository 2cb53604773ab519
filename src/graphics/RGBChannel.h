#pragma once

#include <memory>

#include "graphics/Aligns.h"
#include "graphics/Channel.h"
#include "graphics/ProChannel.h"
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/Color.h"
#include "toolkit/canvas/DibSection.h"

namespace graphics {

using toolkit::TColor;

// The canvas of a surface: platform drawing straight into the surface's pixel memory.
class TRGBCanvas : public toolkit::TCanvas {
public:
    explicit TRGBCanvas(const toolkit::TDibSection& Bitmap) : TCanvas(Bitmap.Pixels()) {}
};

// A 24-bit drawing surface (blue, green, red; rows bottom row first, padded to 4 bytes) shared by
// its canvas and the blending operations. Not streamed and not assignable.
class TRGBChannel : public TProChannel {
public:
    TRGBChannel();
    ~TRGBChannel() override;

    // Valid while Active; a new one at every activation.
    TRGBCanvas* Canvas() const { return FCanvas.get(); }
    const toolkit::TDibSection* Bitmap() const { return FBitmap.get(); }

    // Blending operations: Origin is the surface point on which the channel's top-left pixel lands;
    // only pixels inside ClipRect and the surface change. Coordinates are top-down.
    void DrawColor(const TRect& ClipRect, TPoint Origin, uint8_t Level, const TChannel& Channel, TColor Color);
    void DrawShade(const TRect& ClipRect, TPoint Origin, const TChannel& Channel);
    void DrawIndexed(const TRect& ClipRect, TPoint Origin, uint8_t Level, const TChannel& Channel);
    void DrawIndexedMasked(const TRect& ClipRect, TPoint Origin, uint8_t Level, const TChannel& Mask,
                           const TChannel& Channel);

    // A level channel placed by Align in Rect: framed (always shading), positioned or tiled (shading
    // for clNone, otherwise colouring at full level).
    void DrawAligned(const TRect& ClipRect, const TRect& Rect, TChannelAlign Align, const TChannel& Channel,
                     TColor Color);
    // Nine-slice of a level channel with odd width >= 3 and odd height over Rect: corners and edges
    // keep their size, the centre row and column repeat. Paints the part of Rect on the surface.
    void DrawFrame(const TRect& Rect, const TChannel& Channel);

protected:
    void AllocData() override;
    void FreeData() override;

private:
    template <typename TRunKernel>
    void ForEachRun(const TRect& ClipRect, TPoint Origin, const TChannel& Channel, TRunKernel Kernel);

    std::unique_ptr<toolkit::TDibSection> FBitmap;
    std::unique_ptr<TRGBCanvas> FCanvas;
};

} // namespace graphics
