/*
 * Paints a layer, and optionally its visible children, onto a canvas, either directly or through
 * the layer's buffer. PaintLayer moves the requested rectangle into the layer's coordinates, clips
 * it, shifts the canvas origin while drawing, then recurses into child layers. DrawLayer works in
 * a fixed order: background, content, colour fill, caption, mask, then it clears FChangeCount. For
 * a transparent layer, the background is its parent and the earlier siblings. DrawBuffered redraws
 * into the buffer only when the buffer is new or resized, or changes are pending, and then copies
 * out the requested part.
 */
#include <optional>

#include "layers/Layer.h"

namespace layers {

using namespace toolkit;

namespace {

// Restores a canvas's origin when it goes out of scope, also when a step fails.
class TOriginSaver {
public:
    // Captures the origin at construction, so the saver must be made before any SetOrigin call it
    // is meant to undo.
    explicit TOriginSaver(TCanvas& Canvas) : FCanvas(Canvas), FOrigin(Canvas.Origin()) {}
    ~TOriginSaver() { FCanvas.SetOrigin(FOrigin); }
    TOriginSaver(const TOriginSaver&) = delete;
    TOriginSaver& operator=(const TOriginSaver&) = delete;

private:
    TCanvas& FCanvas;
    TPoint FOrigin;
};

// Does nothing for an empty caption. A shadow draws a black copy one pixel down and right. An
// emboss also draws a white copy one pixel up and left. The real text is drawn last, in the font's
// own colour.
void DrawCaption(TLayer& Layer, TCanvas& Canvas, const TRect& Content) {
    const std::string& caption = Layer.Caption();
    if (caption.empty()) return;
    const uint32_t flags = CaptionFlags(Layer.CaptionAlign());
    TFont font = Layer.Font();
    const TColor textColor = font.Color;
    if (Layer.CaptionFX() == tfxShadow || Layer.CaptionFX() == tfxEmboss) {
        font.Color = clBlack;
        Canvas.SetFont(font);
        Canvas.DrawText(caption, OffsetRect(Content, 1, 1), flags);
        if (Layer.CaptionFX() == tfxEmboss) {
            font.Color = clWhite;
            Canvas.SetFont(font);
            Canvas.DrawText(caption, OffsetRect(Content, -1, -1), flags);
        }
    }
    font.Color = textColor;
    Canvas.SetFont(font);
    Canvas.DrawText(caption, Content, flags);
}

} // namespace

void PaintLayer(TLayer& Layer, TCanvas& Canvas, const TRect& Rect, TWithChildren WithChildren, TPoint Offset) {
    // Rect is in the caller's coordinates, so subtracting Offset moves it into the layer's. For
    // example, Rect (10,10)-(50,50) with Offset (20,5) becomes (-10,5)-(30,45) before it is
    // clipped against ClientRect.
    const TRect r = IntersectRect(OffsetRect(Rect, -Offset.X, -Offset.Y), Layer.ClientRect());
    if (r.IsEmpty()) return;
    // Declared before the origin changes, so the origin is restored even when drawing throws.
    TOriginSaver saver(Canvas);
    const TPoint origin = Canvas.Origin();
    Canvas.SetOrigin({origin.X - Offset.X, origin.Y - Offset.Y});
    if (Layer.UsesBuffer())
        DrawBuffered(Layer, Canvas, r);
    else
        DrawLayer(Layer, Canvas, r);
    // TWithChildren::No draws the layer alone; PaintBackground uses it for the parent so that
    // siblings can be stacked afterwards in order.
    if (WithChildren == TWithChildren::No) return;
    for (TControl* child : Layer.Controls()) {
        if (!child->Visible()) continue;
        // Child layers recurse with r, which is already in this layer's coordinates. Windowed
        // non-layer controls paint themselves, and any other control is skipped.
        if (auto* layer = dynamic_cast<TLayer*>(child))
            PaintLayer(*layer, Canvas, r, TWithChildren::Yes, {child->Left(), child->Top()});
        else if (child->IsWindowed())
            child->PaintTo(Canvas, child->Left(), child->Top());
    }
}

void PaintBackground(TLayer& Layer, TCanvas& Canvas, const TRect& Rect) {
    // An opaque layer has nothing behind it to paint.
    if (!IsTransparent(Layer)) return;
    TWinControl* parent = Layer.Parent();
    if (!parent) return;
    // The parent is painted at minus this layer's position so that its pixels line up behind this
    // layer. A parent that is not a layer contributes only its colour.
    if (auto* parentLayer = dynamic_cast<TLayer*>(parent))
        PaintLayer(*parentLayer, Canvas, Rect, TWithChildren::No, {-Layer.Left(), -Layer.Top()});
    else
        Canvas.FillWithColor(Rect, parent->Color());
    for (TControl* sibling : parent->Controls()) {
        if (!sibling->Visible()) continue;
        // Only siblings that come before this layer in Controls lie beneath it, so the walk stops
        // on reaching the layer itself.
        if (sibling == &Layer) return;
        const TPoint at{sibling->Left() - Layer.Left(), sibling->Top() - Layer.Top()};
        if (auto* layer = dynamic_cast<TLayer*>(sibling))
            PaintLayer(*layer, Canvas, Rect, TWithChildren::Yes, at);
        else if (sibling->IsWindowed())
            sibling->PaintTo(Canvas, at.X, at.Y);
    }
}

void DrawLayer(TLayer& Layer, TCanvas& Canvas, const TRect& Rect) {
    const TRect content = DeflateByOffsets(Layer, Layer.ClientRect());
    {
        TRect excluded = content;
        // The saver exists only when something is excluded, and it restores the clip when the
        // block ends, before the content is painted.
        std::optional<TCanvasStateSaver> saved;
        if (Layer.ExcludeBackground(excluded)) {
            saved.emplace(Canvas);
            Canvas.ExcludeClipRect(excluded);
        }
        PaintBackground(Layer, Canvas, Rect);
    }
    Layer.PaintContent(Canvas, Rect, content);
    {
        TRect excluded = content;
        std::optional<TCanvasStateSaver> saved;
        if (Layer.ExcludeFill(excluded)) {
            saved.emplace(Canvas);
            Canvas.ExcludeClipRect(excluded);
        }
        Canvas.FillWithColor(content, Layer.Color());
    }
    DrawCaption(Layer, Canvas, content);
    Layer.PaintMask(Canvas, Rect, content);
    // Cleared here so that DrawBuffered skips redrawing until a change or a resize sets the count
    // again.
    Layer.FChangeCount = 0;
}

void DrawBuffered(TLayer& Layer, TCanvas& Canvas, const TRect& Rect) {
    TRGBChannel& buffer = *Layer.FBuffer;
    const bool reused = buffer.Active() && buffer.Width() == Layer.Width() && buffer.Height() == Layer.Height();
    buffer.SetSize({Layer.Width(), Layer.Height()});
    buffer.SetActive(true);
    // A new or resized buffer holds nothing usable, so it forces a redraw even when no changes are
    // pending.
    if (!reused) ++Layer.FChangeCount;
    // The whole client area is redrawn, not just Rect, so that later copies of any part of the
    // buffer are current.
    if (Layer.FChangeCount > 0) DrawLayer(Layer, *buffer.Canvas(), Layer.ClientRect());
    const TRect area = IntersectRect(Layer.ClientRect(), Rect);
    if (!area.IsEmpty()) Canvas.CopyRect(area, *buffer.Canvas(), area);
}

} // namespace layers
