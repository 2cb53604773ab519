/*
 * Shows a TPicture on a graphic control. Changes to the picture come in through its OnChange and
 * go to PictureChanged, which resizes the control under AutoSize and repaints. Paint draws the
 * graphic stretched to the client area, centred, or at the top-left corner. The Picture property
 * is published through the FStoredPicture wrapper.
 */
#include "toolkit/widgets/Image.h"

#include "toolkit/classes/PropertyTable.h"

namespace toolkit {

TImage::TImage(TComponent* owner) : TGraphicControl(owner) {
    SetBounds(0, 0, 105, 105);
    // The handler captures this control, so the picture reports to the control that owns it.
    FPicture.OnChange = [this](TPicture&) { PictureChanged(); };
}

const TClassInfo& TImage::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i("TImage", &TGraphicControl::StaticClassInfo(),
                     [](TComponent* owner) { return new TImage(owner); });
        TPropertyTable<TImage>(i)
            .Boolean("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize, false)
            .Boolean("Center", &TImage::Center, &TImage::SetCenter, false)
            .Object("Picture", &TImage::PictureObject)
            .Boolean("Stretch", &TImage::Stretch, &TImage::SetStretch, false);
        return i;
    }();
    return info;
}

void TImage::SetStretch(bool stretch) {
    if (stretch == FStretch) return;
    FStretch = stretch;
    Invalidate();
}

void TImage::SetCenter(bool center) {
    if (center == FCenter) return;
    FCenter = center;
    Invalidate();
}

void TImage::SetAutoSize(bool autoSize) {
    if (autoSize == FAutoSize) return;
    FAutoSize = autoSize;
    // Switching AutoSize on resizes at once; switching it off keeps the current size.
    PictureChanged();
}

void TImage::PictureChanged() {
    // A picture with no width or height leaves the bounds as they are.
    if (FAutoSize && FPicture.Width() > 0 && FPicture.Height() > 0)
        SetBounds(Left(), Top(), FPicture.Width(), FPicture.Height());
    Invalidate();
}

void TImage::Paint() {
    const TGraphic* graphic = FPicture.Graphic();
    // With no graphic nothing is drawn, and the parent shows through.
    if (!graphic || graphic->Empty()) return;
    if (FStretch) {
        // Stretch takes precedence over Center.
        Canvas().StretchDraw(ClientRect(), *graphic);
        return;
    }
    int x = 0, y = 0;
    if (FCenter) {
        // When the graphic is larger than the control the offset goes negative and the graphic is
        // cropped equally on both sides: a 145-pixel graphic in a 105-pixel control starts at −20.
        x = (Width() - graphic->Width()) / 2;
        y = (Height() - graphic->Height()) / 2;
    }
    Canvas().Draw(x, y, *graphic);
}

} // namespace toolkit
