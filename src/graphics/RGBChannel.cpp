/*
 * Activation creates a DIB section, points the shared storage at its pixels and builds a canvas
 * over it, so canvas drawing and blending change the same bytes. The operations taking an Origin
 * check the surface and the channel kind, then ForEachRun narrows the work to surface, clip and
 * placed channel and hands rows to span kernels. DrawAligned places a level channel and frames it
 * through DrawFrame, tiles it or draws it once.
 */
#include "graphics/RGBChannel.h"

#include <algorithm>

#include "graphics/ChannelError.h"
#include "graphics/Kernels.h"

namespace graphics {

namespace {

// Pins 64-bit sums to the int32 range instead of letting them wrap.
int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

// With origin.X at INT32_MAX - 5 and width 10, Right stays at INT32_MAX.
TRect PlacedRect(TPoint origin, const TChannel& channel) {
    return {origin.X, origin.Y, ClampToInt32(int64_t{origin.X} + channel.Width()),
            ClampToInt32(int64_t{origin.Y} + channel.Height())};
}

// An inactive channel is neither kind, so every operation given one draws nothing.
bool IsLevelChannel(const TChannel& c) { return c.Active() && c.Grayscale(); }
bool IsPaletteChannel(const TChannel& c) { return c.Active() && !c.Grayscale(); }

} // namespace

TRGBChannel::TRGBChannel() : TProChannel(3) {}

// Here, not in the base destructor, where FreeData would no longer reach this override.
TRGBChannel::~TRGBChannel() { SetActive(false); }

void TRGBChannel::AllocData() {
    FBitmap = toolkit::TDibSection::Create(Width(), Height());
    // The throw leaves the surface inactive, since SetActive records the new state only after
    // AllocData returns.
    if (!FBitmap) throw EChannelError(SCreateDIBSection);
    FBits = FBitmap->Bits();
    FCanvas = std::make_unique<TRGBCanvas>(*FBitmap);
}

void TRGBChannel::FreeData() {
    // The canvas was built over the bitmap, so it is released first.
    FCanvas.reset();
    FBitmap.reset();
    FBits = nullptr;
}

// Visits the rows of (surface ∩ ClipRect ∩ placed channel) from the lowest upward, which is memory
// order, handing the kernel one run per row with the channel address and the surface address.
template <typename TRunKernel>
void TRGBChannel::ForEachRun(const TRect& ClipRect, TPoint Origin, const TChannel& Channel, TRunKernel Kernel) {
    TRect area = toolkit::IntersectRect(GetBounds(), ClipRect);
    if (area.IsEmpty()) return;
    area = toolkit::IntersectRect(area, PlacedRect(Origin, Channel));
    if (area.IsEmpty()) return;
    const int32_t count = area.Width();
    // Bottom is exclusive, so this is the area's lowest row, first in memory; each Stride moves a
    // row up.
    uint8_t* dest = PixelAddress(area.Left, area.Bottom);
    // A 20x10 channel at (90, 45) on a 100x50 surface gives 5 rows of 10 pixels, starting at
    // channel row 4 from the top.
    const uint8_t* source = Channel.PixelAddress(area.Left - Origin.X, area.Bottom - Origin.Y);
    const ptrdiff_t sourceStride = Channel.Stride();
    for (int32_t rows = area.Height(); rows > 0; --rows, dest += Stride(), source += sourceStride)
        Kernel(count, source, dest, source - Channel.Bits());
}

void TRGBChannel::DrawColor(const TRect& ClipRect, TPoint Origin, uint8_t Level, const TChannel& Channel,
                            TColor Color) {
    if (!Active() || !IsLevelChannel(Channel)) return;
    const toolkit::TPixel pixel = toolkit::ColorToPixel(Color);
    const uint8_t colour[3] = {pixel.Blue, pixel.Green, pixel.Red};
    ForEachRun(ClipRect, Origin, Channel, [&](int32_t count, const uint8_t* mask, uint8_t* dest, ptrdiff_t) {
        ColorSpan(Level, count, colour, mask, dest);
    });
}

void TRGBChannel::DrawShade(const TRect& ClipRect, TPoint Origin, const TChannel& Channel) {
    if (!Active() || !IsLevelChannel(Channel)) return;
    ForEachRun(ClipRect, Origin, Channel,
               [](int32_t count, const uint8_t* source, uint8_t* dest, ptrdiff_t) { ShadeSpan(count, source, dest); });
}

void TRGBChannel::DrawIndexed(const TRect& ClipRect, TPoint Origin, uint8_t Level, const TChannel& Channel) {
    if (!Active() || !IsPaletteChannel(Channel)) return;
    const uint8_t* palette = Channel.Palette();
    ForEachRun(ClipRect, Origin, Channel, [&](int32_t count, const uint8_t* source, uint8_t* dest, ptrdiff_t) {
        IndexedSpan(Level, count, palette, source, dest);
    });
}

void TRGBChannel::DrawIndexedMasked(const TRect& ClipRect, TPoint Origin, uint8_t Level, const TChannel& Mask,
                                    const TChannel& Channel) {
    if (!Active() || !IsPaletteChannel(Channel) || !IsLevelChannel(Mask)) return;
    // A mask of another size draws nothing, because the kernel reads the mask at the channel's
    // byte offset.
    if (Mask.GetBounds() != Channel.GetBounds()) return;
    const uint8_t* palette = Channel.Palette();
    const uint8_t* maskBits = Mask.Bits();
    // Same size, so the same stride: the mask byte sits at the channel byte's offset.
    ForEachRun(ClipRect, Origin, Channel,
               [&](int32_t count, const uint8_t* source, uint8_t* dest, ptrdiff_t offset) {
                   IndexedMaskedSpan(Level, count, palette, source, maskBits + offset, dest);
               });
}

void TRGBChannel::DrawAligned(const TRect& ClipRect, const TRect& Rect, TChannelAlign Align, const TChannel& Channel,
                              TColor Color) {
    if (!Active() || !IsLevelChannel(Channel) || !IsChannelAlign(Align)) return;
    const TRect placed = AlignRect(Rect, {Channel.Width(), Channel.Height()}, Align);
    TRect clip = toolkit::IntersectRect(GetBounds(), ClipRect);
    if (clip.IsEmpty()) return;
    clip = toolkit::IntersectRect(clip, placed);
    if (clip.IsEmpty()) return;

    auto drawAt = [&](TPoint origin) {
        if (Color == toolkit::clNone)
            DrawShade(clip, origin, Channel);
        else
            DrawColor(clip, origin, 255, Channel, Color);
    };
    // Framed placements go to DrawFrame with the placed rectangle, which bounds the painting by
    // the surface alone.
    if (Align <= aFrameBottom) {
        DrawFrame(placed, Channel);
    } else if (Align == aTile) {
        const int32_t w = Channel.Width(), h = Channel.Height();
        // A channel without pixels has no tiles (and nothing to divide by).
        if (w <= 0 || h <= 0) return;
        // Rounded up: width 50 in tiles of 16 gives 4 columns at 0, 16, 32 and 48, the last cut to
        // 2 pixels.
        const int64_t columns = (int64_t{placed.Width()} + w - 1) / w;
        const int64_t rows = (int64_t{placed.Height()} + h - 1) / h;
        for (int64_t j = 0; j < rows; ++j)
            for (int64_t i = 0; i < columns; ++i)
                drawAt({ClampToInt32(placed.Left + i * w), ClampToInt32(placed.Top + j * h)});
    } else {
        drawAt(placed.TopLeft());
    }
}

void TRGBChannel::DrawFrame(const TRect& Rect, const TChannel& Channel) {
    if (!Active() || !IsLevelChannel(Channel)) return;
    const int32_t W = Channel.Width(), H = Channel.Height();
    // The frame needs a centre column with a column on each side, and a centre row.
    if (W < 3 || W % 2 == 0 || H < 1 || H % 2 == 0) return;
    const auto [L, T, R, B] = Rect;
    if (int64_t{R} - L < W || int64_t{B} - T < H) return;
    // For W 5, hw is 2: source columns 0-1 form the left edge, column 2 repeats across the middle
    // and columns 3-4 form the right edge.
    const int32_t hw = W >> 1, hh = H >> 1;

    // Only the part of Rect on the surface is painted, so a channel larger than the surface stays
    // inside the memory.
    const TRect visible = toolkit::IntersectRect(Rect, GetBounds());
    if (visible.IsEmpty()) return;
    auto shadeColumns = [&](const uint8_t* sourceRow, uint8_t* destRow, int32_t from, int32_t to, int32_t sourceFirst) {
        const int32_t a = std::max(from, visible.Left), b = std::min(to, visible.Right);
        // Columns before the visible part are skipped in the source too; the channel has one byte
        // a pixel and the surface three.
        if (a < b) ShadeSpan(b - a, sourceRow + sourceFirst + (a - from), destRow + 3 * static_cast<ptrdiff_t>(a));
    };
    for (int32_t y = visible.Bottom - 1; y >= visible.Top; --y) {
        int32_t sourceY;
        // With H 5, T 10 and B 30, rows 10-11 copy source rows 0-1, rows 12-27 repeat row 2 and
        // rows 28-29 copy rows 3-4.
        if (y < T + hh)
            sourceY = y - T;
        else if (y >= B - hh)
            sourceY = hh + 1 + (y - (B - hh));
        else
            sourceY = hh;
        const uint8_t* sourceRow = Channel.PixelAddress(0, sourceY + 1);
        uint8_t* destRow = PixelAddress(0, y + 1);
        shadeColumns(sourceRow, destRow, L, L + hw, 0);
        const uint8_t centre = sourceRow[hw];
        const int32_t a = std::max(L + hw, visible.Left), b = std::min(R - hw, visible.Right);
        // ShadeRun is given the centre level once and a byte count, three per pixel.
        if (centre != 127 && a < b) ShadeRun(centre, 3 * (b - a), destRow + 3 * static_cast<ptrdiff_t>(a));
        shadeColumns(sourceRow, destRow, R - hw, R, hw + 1);
    }
}

} // namespace graphics
