/*
 * Draws a speed button that has no window of its own. The mouse overrides track whether the
 * pointer is over the button and whether the left button went down on it, and they invalidate on
 * each change. Down needs both, so a pressed button dragged off shows raised again. Paint picks
 * the face and edges from Flat and Down, adds the focus frame when marked, and draws the caption
 * last, engraved when the button is disabled.
 */
#include "toolkit/widgets/SpeedButton.h"

#include "toolkit/classes/PropertyTable.h"
#include "toolkit/widgets/Bevel.h"

namespace toolkit {

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 23, 22);
    // Asks for mouse capture and click and double-click events; clicks themselves are handled by
    // the base class.
    SetControlStyle(csCaptureMouse | csClickEvents | csDoubleClicks);
}

const TClassInfo& TSpeedButton::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i("TSpeedButton", &TGraphicControl::StaticClassInfo(),
                     [](TComponent* owner) { return new TSpeedButton(owner); });
        TPropertyTable<TSpeedButton>(i)
            .String("Caption", &TSpeedButton::Caption, &TSpeedButton::SetCaption, std::string())
            .Boolean("Flat", &TSpeedButton::Flat, &TSpeedButton::SetFlat, false);
        return i;
    }();
    return info;
}

void TSpeedButton::SetFlat(bool flat) {
    if (flat == FFlat) return;
    FFlat = flat;
    Invalidate();
}

void TSpeedButton::SetFocusMarked(bool marked) {
    if (marked == FFocusMarked) return;
    FFocusMarked = marked;
    Invalidate();
}

void TSpeedButton::MouseEnter(TControl* source) {
    // Only entries of this button itself change the hover state, but the base class receives every
    // call.
    if (source == this && !FMouseInControl) {
        FMouseInControl = true;
        Invalidate();
    }
    TGraphicControl::MouseEnter(source);
}

void TSpeedButton::MouseLeave(TControl* source) {
    if (source == this && FMouseInControl) {
        FMouseInControl = false;
        Invalidate();
    }
    TGraphicControl::MouseLeave(source);
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == TMouseButton::mbLeft) {
        FPressed = true;
        Invalidate();
    }
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    // Clears the pressed state only if it was set, so a release whose press began elsewhere does
    // not repaint.
    if (button == TMouseButton::mbLeft && FPressed) {
        FPressed = false;
        Invalidate();
    }
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TSpeedButton::EnabledChanged() {
    // A disabled button drops its hover and pressed state, so it will not show as down when
    // enabled again. Nothing is invalidated here.
    if (!Enabled()) {
        FMouseInControl = false;
        FPressed = false;
    }
}

void TSpeedButton::Paint() {
    TCanvas& canvas = Canvas();
    const TRect box = ClientRect();
    const bool down = Down();
    if (!FFlat) {
        canvas.Brush().Style = TBrushStyle::bsSolid;
        canvas.Brush().Color = clBtnFace;
        canvas.FillRect(box);
        if (down)
            DrawEdge(canvas, DrawEdge(canvas, box, cl3DDkShadow, clBtnHighlight), clBtnShadow, cl3DLight);
        else
            DrawRaisedBorder(canvas, box);
    } else if (down) {
        DrawEdge(canvas, box, clBtnShadow, clBtnHighlight);
    } else if (FMouseInControl) {
        DrawEdge(canvas, box, clBtnHighlight, clBtnShadow);
    }
    // The dotted frame sits 2 pixels inside the edges.
    if (FFocusMarked) canvas.DrawFocusRect({box.Left + 2, box.Top + 2, box.Right - 2, box.Bottom - 2});
    // The caption moves by a pixel while pressed, as the face goes in.
    const TRect text = down ? OffsetRect(box, 1, 1) : box;
    const std::uint32_t flags = DT_CENTER | DT_VCENTER | DT_SINGLELINE;
    if (Enabled()) {
        canvas.SetFont(Font());
        canvas.DrawText(Caption(), text, flags);
        return;
    }
    TFont engraved = Font();
    // A flat button has no face: on a dark parent the white highlight under the engraved caption
    // reads as an enabled caption, so it shows the shadow colour alone.
    if (!FFlat) {
        engraved.Color = clBtnHighlight;
        canvas.SetFont(engraved);
        // This highlight copy sits one pixel down and right under the shadow copy drawn next,
        // which gives the engraved look.
        canvas.DrawText(Caption(), OffsetRect(text, 1, 1), flags);
    }
    engraved.Color = clBtnShadow;
    canvas.SetFont(engraved);
    canvas.DrawText(Caption(), text, flags);
}

} // namespace toolkit
