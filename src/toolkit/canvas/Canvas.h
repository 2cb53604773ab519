#pragma once

#include <string_view>
#include <vector>

#include "toolkit/canvas/Color.h"
#include "toolkit/canvas/Font.h"
#include "toolkit/canvas/Geometry.h"
#include "toolkit/canvas/PixelBuffer.h"
#include "toolkit/canvas/Region.h"

namespace toolkit {

class TGraphic;

// Text-drawing flags, with the values of the classic DrawText call.
enum TDrawTextFlags : uint32_t {
    DT_TOP = 0x0000,
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_EXPANDTABS = 0x0040,
    DT_NOCLIP = 0x0100,
    DT_CALCRECT = 0x0400,
    DT_NOPREFIX = 0x0800,
};

enum class TBrushStyle : uint8_t { bsSolid, bsClear };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TPen {
    TColor Color = clBlack;
};

// Draws into 24-bit pixel memory owned by someone else (a surface, a bitmap, a window's
// framebuffer). Every coordinate given to it is logical: the device pixel is the logical point
// minus Origin. Every drawing is cut by the clip region, which is kept in device pixels and never
// reaches outside the memory.
class TCanvas {
public:
    TCanvas() = default;
    explicit TCanvas(const TPixelBuffer& pixels);
    virtual ~TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Points the canvas at other memory; resets origin, clip and saved states, keeps brush and font.
    void SetPixels(const TPixelBuffer& pixels);
    const TPixelBuffer& Pixels() const { return FPixels; }
    int32_t Width() const { return FPixels.Width; }
    int32_t Height() const { return FPixels.Height; }

    // The logical point that lands on device pixel (0, 0).
    TPoint Origin() const { return FState.Origin; }
    void SetOrigin(TPoint origin) { FState.Origin = origin; }

    // The drawing state (origin, clip region) is saved on a stack; RestoreState pops the last one.
    void SaveState();
    void RestoreState();
    size_t SavedStateCount() const { return FSaved.size(); }

    // Clip operations take logical rectangles.
    void ExcludeClipRect(const TRect& rect);
    void IntersectClipRect(const TRect& rect);
    // Replaces the clip with a region in logical coordinates (cut to the memory).
    void SetClipRegion(const TRegion& region);
    // Removes every clip: the whole memory may be drawn again.
    void ResetClip();
    // The clip region in logical coordinates.
    TRegion ClipRegion() const;
    // The bounding box of the clip region in logical coordinates.
    TRect ClipBox() const;

    TBrush& Brush() { return FBrush; }
    const TBrush& Brush() const { return FBrush; }
    TPen& Pen() { return FPen; }
    const TPen& Pen() const { return FPen; }
    TFont& Font() { return FFont; }
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& font) { FFont = font; }

    // Fills with the brush colour (a clear brush fills nothing).
    void FillRect(const TRect& rect);
    // Makes the brush a solid one of `color` and fills; nothing at all for clNone (no colour).
    void FillWithColor(const TRect& rect, TColor color);
    // A straight line in the pen colour from `from` up to but excluding `to`.
    void Line(TPoint from, TPoint to);

    TColor GetPixel(TPoint p) const;
    void SetPixel(TPoint p, TColor color);
    // The keyboard-focus marker: the rectangle's one-pixel outline, dotted white and black in turn
    // so that it shows on any background.
    void DrawFocusRect(const TRect& rect);

    // Text in the font's colour over a transparent background (only the letters are painted), laid
    // out in rect by DrawText flags. With DT_CALCRECT nothing is drawn and rect receives the text's
    // extent. Returns the height of the text. The text is UTF-8; "\r\n", "\r" and "\n" break lines.
    int32_t DrawText(std::string_view text, TRect& rect, uint32_t flags);
    int32_t DrawText(std::string_view text, const TRect& rect, uint32_t flags);
    void TextOut(int32_t x, int32_t y, std::string_view text);
    int32_t TextWidth(std::string_view text) const;
    int32_t TextHeight(std::string_view text) const;

    // Copies the pixels of sourceRect of source (in its logical coordinates) to destRect; when the
    // sizes differ the block is stretched by nearest pixels.
    void CopyRect(const TRect& destRect, const TCanvas& source, const TRect& sourceRect);

    // A graphic at its natural size with its top-left corner at (x, y), or stretched into rect.
    void Draw(int32_t x, int32_t y, const TGraphic& graphic);
    void StretchDraw(const TRect& rect, const TGraphic& graphic);

    // Copies a block of pixels in device coordinates from a pixel view, through the clip, stretching
    // by nearest pixels when the sizes differ. Graphics draw themselves with it.
    void BlitPixels(const TRect& deviceRect, const TPixelBuffer& source, const TRect& sourceRect);

    // Logical rectangle to device rectangle and back.
    TRect ToDevice(const TRect& r) const { return OffsetRect(r, -FState.Origin.X, -FState.Origin.Y); }
    TRect ToLogical(const TRect& r) const { return OffsetRect(r, FState.Origin.X, FState.Origin.Y); }

private:
    struct TState {
        TPoint Origin;
        TRegion Clip; // device pixels, always inside the memory
    };

    TRect DeviceBounds() const { return {0, 0, FPixels.Width, FPixels.Height}; }
    void FillDeviceRect(const TRect& deviceRect, TPixel pixel);

    TPixelBuffer FPixels;
    TState FState;
    std::vector<TState> FSaved;
    TBrush FBrush;
    TPen FPen;
    TFont FFont;
};

// Saves a canvas's drawing state and restores it when it goes out of scope.
class TCanvasStateSaver {
public:
    explicit TCanvasStateSaver(TCanvas& canvas) : FCanvas(canvas) { FCanvas.SaveState(); }
    ~TCanvasStateSaver() { FCanvas.RestoreState(); }
    TCanvasStateSaver(const TCanvasStateSaver&) = delete;
    TCanvasStateSaver& operator=(const TCanvasStateSaver&) = delete;

private:
    TCanvas& FCanvas;
};

} // namespace toolkit
