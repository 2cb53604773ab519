/*
 * Implements the picture layer, which owns a TPicture whose change callback feeds LayerChanged.
 * ImageAlign places the picture in the content rectangle, and PaintContent stretches it, tiles it
 * or draws it once, shifted by the scroll position. ExcludeFill reports the showing part of the
 * picture as kept free of the colour fill. With ImageClient, AlignControls gives the children the
 * picture's area, and with AutoScroll a left drag at aLeftUp moves FScrollPos within the picture's
 * extent. Coordinate sums are worked in 64 bits and clamped back to 32.
 */
#include "layers/ImageLayer.h"

#include <algorithm>

#include "layers/AlignNames.h"
#include "toolkit/base/ScreenCursorScope.h"
#include "toolkit/classes/PropertyTable.h"

namespace layers {

using namespace toolkit;

namespace {

// Saturates a 64-bit sum to the int32 range, so INT32_MAX + 10 gives INT32_MAX rather than
// wrapping.
int32_t Clamped(int64_t Value) { return static_cast<int32_t>(std::clamp<int64_t>(Value, INT32_MIN, INT32_MAX)); }

} // namespace

TImageLayer::TImageLayer(TComponent* Owner)
    : TLayer(Owner), FImage(std::make_unique<TPicture>()), FImageData(*FImage) {
    FImageAlign = graphics::aCenter;
    // Every change of the picture, including the Assign in SetImage, recomposes this layer and the
    // see-through layers above it.
    FImage->OnChange = [this](TPicture&) { ImageChanged(); };
}

TImageLayer::~TImageLayer() {
    // The callback is cleared before the picture is released, so nothing the picture does while
    // being destroyed can reach ImageChanged on a layer that is being torn down.
    FImage->OnChange = nullptr;
    FImage.reset();
}

const TClassInfo& TImageLayer::StaticClassInfo() {
    // Built once, on the first call, and registers the stored properties with their defaults;
    // Image is streamed through FImageData.
    static const TClassInfo info = [] {
        TClassInfo i("TImageLayer", &TLayer::StaticClassInfo(),
                     [](TComponent* owner) { return new TImageLayer(owner); });
        TPropertyTable<TImageLayer>(i)
            .Object("Image", &TImageLayer::ImageData)
            .Enum<graphics::TAligns>("ImageAlign", AlignNames(graphics::aCenter, graphics::aStretch),
                                     &TImageLayer::ImageAlign, &TImageLayer::SetImageAlign, graphics::aCenter)
            .Boolean("ImageClient", &TImageLayer::ImageClient, &TImageLayer::SetImageClient, false)
            .Boolean("AutoSize", &TImageLayer::AutoSize, &TImageLayer::SetAutoSize, false)
            .Boolean("AutoScroll", &TImageLayer::AutoScroll, &TImageLayer::SetAutoScroll, false)
            .Enum<TJPEGScale>("Scale", {"jsFullSize", "jsHalf", "jsQuarter", "jsEighth"}, &TImageLayer::Scale,
                              &TImageLayer::SetScale, jsFullSize);
        return i;
    }();
    return info;
}

void TImageLayer::SetImage(const TPicture* Value) { FImage->Assign(Value); }

void TImageLayer::ImageChanged() { LayerChanged(true); }

void TImageLayer::SetImageAlign(TImageAlign Value) {
    if (Value == FImageAlign) return;
    FImageAlign = Value;
    // Without a picture the alignment changes nothing on screen, so only the value is kept.
    if (!HasPicture()) return;
    // With ImageClient the children's area follows the picture's placement, so it is recomputed
    // before the repaint.
    if (FImageClient) Realign();
    LayerChanged(true);
}

void TImageLayer::SetImageClient(bool Value) {
    FImageClient = Value;
    // Switching off does not realign here; the children keep their area until the next
    // realignment.
    if (Value) Realign();
}

void TImageLayer::SetAutoSize(bool Value) {
    FAutoSize = Value;
    // Only switching on resizes; switching off keeps the current size.
    if (Value) ApplyAutoSize();
}

void TImageLayer::ApplyAutoSize() {
    if (!HasPicture()) return;
    const TPoint size = PictureSize();
    // The new size is the picture plus the offsets on both sides, so a 100x50 picture with offsets
    // of 4 all round gives 108x58.
    SetBounds(Left(), Top(), Clamped(int64_t{size.X} + OffsetLeft() + OffsetRight()),
              Clamped(int64_t{size.Y} + OffsetTop() + OffsetBottom()));
}

void TImageLayer::SetScale(TJPEGScale Value) {
    FScale = Value;
    // Only a JPEG graphic has a decode scale; for any other graphic the value is just stored.
    auto* jpeg = dynamic_cast<TJPEGImage*>(FImage->Graphic());
    if (!jpeg) return;
    jpeg->SetScale(Value);
    // Decoded now rather than at the next paint, under the busy arrow; the cursor from before
    // comes back at the end, also when the picture fails to decode.
    TScreenCursorScope busy(crAppStart);
    jpeg->DIBNeeded();
    // The decoded size has changed and the old position could point past the picture, so scrolling
    // restarts at the origin.
    FScrollPos = {0, 0};
    if (FAutoSize) ApplyAutoSize();
    LayerChanged(true);
}

bool TImageLayer::ExcludeFill(TRect& Rect) {
    const TPoint size = PictureSize();
    // A missing or empty picture returns false and leaves the fill rectangle as it is.
    if (!HasPicture() || size.X < 1 || size.Y < 1) return false;
    const TRect placed = graphics::AlignRect(Rect, size, FImageAlign);
    // The placed picture is moved by the scroll position and cut to Rect, so only the part
    // actually showing is kept out of the fill.
    Rect = IntersectRect(Rect, OffsetRect(placed, -FScrollPos.X, -FScrollPos.Y));
    return true;
}

void TImageLayer::PaintContent(TCanvas& Canvas, const TRect& UpdateRect, const TRect& ContentRect) {
    TCanvasStateSaver saver(Canvas);
    // The clip keeps stretched, tiled and scrolled drawing inside the offsets.
    Canvas.IntersectClipRect(ContentRect);
    const TGraphic* graphic = FImage->Graphic();
    const TPoint size = PictureSize();
    if (!graphic || size.X <= 0 || size.Y <= 0) return;
    const TRect placed = graphics::AlignRect(ContentRect, size, FImageAlign);
    if (FImageAlign == graphics::aScale || FImageAlign == graphics::aStretch) {
        Canvas.StretchDraw(placed, *graphic);
    } else if (FImageAlign == graphics::aTile) {
        // Counts are rounded up from the content origin to the update area's far edge, and the
        // loops below run one past them. With content left 0, update right 250 and 100-pixel
        // tiles, the count is 3 and tiles are drawn at x 0, 100, 200 and 300.
        const int64_t columns = (int64_t{UpdateRect.Right} - ContentRect.Left + size.X - 1) / size.X;
        const int64_t rows = (int64_t{UpdateRect.Bottom} - ContentRect.Top + size.Y - 1) / size.Y;
        // Because division truncates, a count is negative only when the update area ends well
        // before the content origin; with 100-pixel tiles that means 199 pixels or more before it.
        if (columns < 0 || rows < 0) return;
        for (int64_t row = 0; row <= rows; ++row) {
            const int64_t y = ContentRect.Top + row * size.Y;
            if (y + size.Y < UpdateRect.Top) continue;
            for (int64_t column = 0; column <= columns; ++column) {
                const int64_t x = ContentRect.Left + column * size.X;
                // A tile wholly left of the update area is skipped. With update left 250, the tile
                // at x 100 (ending at 200) is skipped and the tile at x 200 (ending at 300) is
                // drawn.
                if (x + size.X < UpdateRect.Left) continue;
                Canvas.Draw(Clamped(x), Clamped(y), *graphic);
            }
        }
    } else {
        // Drawn once at its placement, moved up and left by the scroll position.
        Canvas.Draw(placed.Left - FScrollPos.X, placed.Top - FScrollPos.Y, *graphic);
    }
}

void TImageLayer::AlignControls(TControl* Control, TRect& Rect) {
    if (FImageClient && HasPicture())
        Rect = InflateByOffsets(*this, graphics::AlignRect(ClientRect(), PictureSize(), FImageAlign));
    TLayer::AlignControls(Control, Rect);
}

void TImageLayer::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TLayer::MouseDown(Button, Shift, X, Y);
    // The drag origin for the scroll deltas in MouseMove.
    if (Button == TMouseButton::mbLeft) FDragOrigin = {X, Y};
}

void TImageLayer::MouseMove(TShiftState Shift, int X, int Y) {
    TLayer::MouseMove(Shift, X, Y);
    // The left button was pressed on this layer and is still held: the layer holds the capture.
    const bool dragging = (Shift & ssLeft) && MouseCapture();
    if (!dragging || !FAutoScroll || FImageAlign != graphics::aLeftUp || !HasPicture()) return;
    const TRect content = DeflateByOffsets(*this, ClientRect());
    const TPoint size = PictureSize();
    // Moving the mouse right lowers the scroll position, so the picture follows the pointer. With
    // scroll 40, origin 10 and X 25, x becomes 25.
    int64_t x = int64_t{FScrollPos.X} - (int64_t{X} - FDragOrigin.X);
    int64_t y = int64_t{FScrollPos.Y} - (int64_t{Y} - FDragOrigin.Y);
    // The position is capped at the picture size minus the visible size, then floored at 0. A
    // 500-wide picture in 300-wide content scrolls from 0 to 200. A picture smaller than the
    // content stays at 0, because the floor is applied last.
    x = std::min(x, int64_t{size.X} - (int64_t{content.Right} - content.Left));
    y = std::min(y, int64_t{size.Y} - (int64_t{content.Bottom} - content.Top));
    x = std::max<int64_t>(x, 0);
    y = std::max<int64_t>(y, 0);
    const TPoint next{Clamped(x), Clamped(y)};
    if (next != FScrollPos) {
        FScrollPos = next;
        LayerChanged(true);
    }
    // The origin moves with each event, so every delta is measured from the previous move.
    FDragOrigin = {X, Y};
}

int TImageLayer::HitTest(TPoint Client) {
    // With AutoScroll the whole client area catches the mouse, including see-through parts, so a
    // drag can start anywhere.
    if (FAutoScroll) return HTCLIENT;
    return TLayer::HitTest(Client);
}

} // namespace layers
