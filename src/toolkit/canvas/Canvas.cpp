/*
 * Turns logical drawing calls into writes on 24-bit pixel memory whose bytes run blue, green, red.
 * Each call subtracts the current origin to get device pixels. Fills and blits then walk the clip
 * region's rectangles and write only where each one meets the target. Origin and clip form one
 * state value that SaveState pushes and RestoreState pops, while brush, pen and font stay outside
 * that stack. SetPixels resets the clip to the new memory's bounds, so drawing only reaches pixels
 * that exist.
 */
#include "toolkit/canvas/Canvas.h"

#include <cstdlib>
#include <cstring>

#include "toolkit/canvas/Graphic.h"

namespace toolkit {

TCanvas::TCanvas(const TPixelBuffer& pixels) { SetPixels(pixels); }

void TCanvas::SetPixels(const TPixelBuffer& pixels) {
    FPixels = pixels.IsEmpty() ? TPixelBuffer{} : pixels;
    FSaved.clear();
    FState = TState{};
    // ResetClip has to follow the buffer swap because it takes its rectangle from the new memory's
    // size.
    ResetClip();
}

void TCanvas::SaveState() { FSaved.push_back(FState); }

void TCanvas::RestoreState() {
    // Restoring with nothing saved does nothing, so an extra RestoreState leaves the current state
    // in place.
    if (FSaved.empty()) return;
    FState = std::move(FSaved.back());
    FSaved.pop_back();
}

void TCanvas::ExcludeClipRect(const TRect& rect) { FState.Clip.Exclude(ToDevice(rect)); }

void TCanvas::IntersectClipRect(const TRect& rect) { FState.Clip.Intersect(ToDevice(rect)); }

void TCanvas::SetClipRegion(const TRegion& region) {
    FState.Clip = region;
    // Shifting by minus the origin turns logical coordinates into device pixels, e.g. with origin
    // (10, 5) a logical rectangle at (10, 5) lands at device (0, 0).
    FState.Clip.Offset(-FState.Origin.X, -FState.Origin.Y);
    // Cutting to the memory keeps the clip inside the pixels, which FillDeviceRect and BlitPixels
    // depend on when they index rows without their own bounds checks.
    FState.Clip.Intersect(DeviceBounds());
}

void TCanvas::ResetClip() { FState.Clip = TRegion(DeviceBounds()); }

TRegion TCanvas::ClipRegion() const {
    TRegion region = FState.Clip;
    region.Offset(FState.Origin.X, FState.Origin.Y);
    return region;
}

TRect TCanvas::ClipBox() const { return ToLogical(FState.Clip.BoundingBox()); }

void TCanvas::FillDeviceRect(const TRect& deviceRect, TPixel pixel) {
    // The clip's rectangles are the only places written, so an empty clip region draws nothing at
    // all.
    for (const TRect& clip : FState.Clip.Rects()) {
        const TRect r = IntersectRect(clip, deviceRect);
        if (r.IsEmpty()) continue;
        for (int32_t y = r.Top; y < r.Bottom; ++y) {
            // Each pixel is 3 bytes stored blue first, and the pointer steps 3 bytes per column
            // along the row.
            uint8_t* p = FPixels.PixelAt(r.Left, y);
            for (int32_t x = r.Left; x < r.Right; ++x, p += 3) {
                p[0] = pixel.Blue;
                p[1] = pixel.Green;
                p[2] = pixel.Red;
            }
        }
    }
}

void TCanvas::FillRect(const TRect& rect) {
    // A clear brush or a clNone colour leaves the memory untouched.
    if (FBrush.Style == TBrushStyle::bsClear || FBrush.Color == clNone) return;
    FillDeviceRect(ToDevice(rect), ColorToPixel(FBrush.Color));
}

void TCanvas::FillWithColor(const TRect& rect, TColor color) {
    if (color == clNone) return;
    // The brush change stays after the call, so later FillRect calls keep using this colour and a
    // solid style.
    FBrush.Color = color;
    FBrush.Style = TBrushStyle::bsSolid;
    FillRect(rect);
}

void TCanvas::Line(TPoint from, TPoint to) {
    if (FPen.Color == clNone) return;
    const TPixel pixel = ColorToPixel(FPen.Color);
    // Bresenham's walk, stopping before the end point as the classic line call does.
    int32_t x = from.X, y = from.Y;
    // dy is kept negative so that one error term tracks both axes. From (0,0) to (3,1): dx 3, dy
    // -1, error 2, and the walk plots (0,0), (1,0), (2,1), then stops on reaching (3,1).
    const int32_t dx = std::abs(to.X - from.X), dy = -std::abs(to.Y - from.Y);
    const int32_t sx = from.X < to.X ? 1 : -1, sy = from.Y < to.Y ? 1 : -1;
    int32_t error = dx + dy;
    while (x != to.X || y != to.Y) {
        // Each point becomes a one-pixel device rectangle so that the clip applies; when from
        // equals to, nothing is plotted.
        const TPoint d{x - FState.Origin.X, y - FState.Origin.Y};
        FillDeviceRect({d.X, d.Y, d.X + 1, d.Y + 1}, pixel);
        const int32_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += sx;
        }
        if (twice <= dx) {
            error += dx;
            y += sy;
        }
    }
}

TColor TCanvas::GetPixel(TPoint p) const {
    const TPoint d{p.X - FState.Origin.X, p.Y - FState.Origin.Y};
    // A point outside the memory reads as clNone; reading ignores the clip.
    if (!DeviceBounds().Contains(d)) return clNone;
    const uint8_t* px = FPixels.PixelAt(d.X, d.Y);
    // The memory holds blue first, so the bytes are handed back in reverse to get red, green,
    // blue.
    return RGB(px[2], px[1], px[0]);
}

void TCanvas::SetPixel(TPoint p, TColor color) {
    if (color == clNone) return;
    const TPoint d{p.X - FState.Origin.X, p.Y - FState.Origin.Y};
    FillDeviceRect({d.X, d.Y, d.X + 1, d.Y + 1}, ColorToPixel(color));
}

void TCanvas::DrawFocusRect(const TRect& rect) {
    if (rect.IsEmpty()) return;
    // The colour follows the parity of x + y, which alternates along each edge.
    const auto dot = [this](int32_t x, int32_t y) { SetPixel({x, y}, (x + y) % 2 == 0 ? clWhite : clBlack); };
    for (int32_t x = rect.Left; x < rect.Right; ++x) {
        dot(x, rect.Top);
        dot(x, rect.Bottom - 1);
    }
    // The side loops skip the top and bottom rows, which the first loop has already painted.
    for (int32_t y = rect.Top + 1; y < rect.Bottom - 1; ++y) {
        dot(rect.Left, y);
        dot(rect.Right - 1, y);
    }
}

void TCanvas::BlitPixels(const TRect& deviceRect, const TPixelBuffer& source, const TRect& sourceRect) {
    if (source.IsEmpty() || deviceRect.IsEmpty() || sourceRect.IsEmpty()) return;
    // The sizes are widened to 64 bits so that an offset times a source size in the scaling below
    // cannot overflow 32 bits.
    const int64_t dw = deviceRect.Width(), dh = deviceRect.Height();
    const int64_t sw = sourceRect.Width(), sh = sourceRect.Height();
    const TRect sourceBounds{0, 0, source.Width, source.Height};
    const bool sameSize = dw == sw && dh == sh;
    for (const TRect& clip : FState.Clip.Rects()) {
        const TRect r = IntersectRect(clip, deviceRect);
        if (r.IsEmpty()) continue;
        for (int32_t y = r.Top; y < r.Bottom; ++y) {
            // Nearest-pixel mapping: stretching 2 source rows over 4 device rows maps device
            // offsets 0, 1, 2, 3 to source rows 0, 0, 1, 1. A row that falls outside the source
            // leaves the destination unchanged.
            const int32_t sy = sourceRect.Top + static_cast<int32_t>((y - deviceRect.Top) * sh / dh);
            if (sy < 0 || sy >= source.Height) continue;
            uint8_t* dest = FPixels.Row(y);
            const uint8_t* src = source.Row(sy);
            if (sameSize) {
                // Plain copy of the part of the row that exists in the source.
                const int32_t offset = sourceRect.Left - deviceRect.Left;
                // The source column is the device column plus offset. The source's columns are
                // therefore shifted by minus offset and cut to the clipped span. For example, a
                // 100-wide source with offset 20 limits the copy to device columns -20 to 80
                // before clipping.
                const TRect row = IntersectRect({r.Left, 0, r.Right, 1},
                                                OffsetRect({sourceBounds.Left, 0, sourceBounds.Right, 1}, -offset, 0));
                if (row.IsEmpty()) continue;
                // memmove tolerates overlapping ranges, which arise when a canvas copies from its
                // own memory.
                std::memmove(dest + 3 * static_cast<ptrdiff_t>(row.Left),
                             src + 3 * static_cast<ptrdiff_t>(row.Left + offset), 3 * static_cast<size_t>(row.Width()));
                continue;
            }
            for (int32_t x = r.Left; x < r.Right; ++x) {
                // Same nearest mapping per column; source columns out of range are skipped.
                const int32_t sx = sourceRect.Left + static_cast<int32_t>((x - deviceRect.Left) * sw / dw);
                if (sx < 0 || sx >= source.Width) continue;
                std::memcpy(dest + 3 * static_cast<ptrdiff_t>(x), src + 3 * static_cast<ptrdiff_t>(sx), 3);
            }
        }
    }
}

void TCanvas::CopyRect(const TRect& destRect, const TCanvas& source, const TRect& sourceRect) {
    // Each rectangle is converted with the origin of its own canvas.
    BlitPixels(ToDevice(destRect), source.FPixels, source.ToDevice(sourceRect));
}

void TCanvas::Draw(int32_t x, int32_t y, const TGraphic& graphic) {
    if (graphic.Empty()) return;
    graphic.Draw(*this, Bounds(x, y, graphic.Width(), graphic.Height()));
}

void TCanvas::StretchDraw(const TRect& rect, const TGraphic& graphic) {
    // An empty rectangle or graphic returns before the graphic is asked to draw.
    if (graphic.Empty() || rect.IsEmpty()) return;
    graphic.Draw(*this, rect);
}

} // namespace toolkit
