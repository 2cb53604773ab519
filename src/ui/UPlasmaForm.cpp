/*
 * An image control that shapes, sizes and drags its parent window. It owns a TPlasmaRegion mask
 * from construction and applies it to the parent once the description has loaded or SetMask is
 * called. Whenever the picture changes, it fits the parent's client area to a bitmap picture. It
 * moves the parent while the left button alone is held.
 */
#include "ui/UPlasmaForm.h"

#include "toolkit/base/Form.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/classes/ClassRegistry.h"
#include "toolkit/classes/PropertyTable.h"

namespace ui {

using namespace toolkit;

TPlasmaForm::TPlasmaForm(TComponent* owner) : TImage(owner) {
    SetAlign(TAlign::alClient);
    // The mask exists from here on and SetMask never nulls it, so ApplyMask uses it without a
    // check.
    FMask = std::make_unique<TPlasmaRegion>(this);
    SetAutoSize(true);
    FMoveable = true;
}

TPlasmaForm::~TPlasmaForm() { FMask.reset(); }

const TClassInfo& TPlasmaForm::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i("TPlasmaForm", &TImage::StaticClassInfo(),
                     [](TComponent* owner) { return new TPlasmaForm(owner); });
        TPropertyTable<TPlasmaForm>(i)
            .Object("Mask", &TPlasmaForm::MaskObject)
            .Boolean("Moveable", &TPlasmaForm::Moveable, &TPlasmaForm::SetMoveable);
        return i;
    }();
    return info;
}

void TPlasmaForm::SetMask(std::unique_ptr<TPlasmaRegion> mask) {
    if (mask) FMask = std::move(mask);
    ApplyMask();
}

void TPlasmaForm::ApplyMask() {
    TWinControl* parent = Parent();
    // Without a parent there is nothing to shape; Loaded calls this again after reading.
    if (!parent) return;
    parent->SetShape(FMask->Region());
    parent->Invalidate();
}

void TPlasmaForm::FitParentToPicture() {
    TWinControl* parent = Parent();
    if (!parent) return;
    // Only a bitmap counts; any other kind of picture is taken as an empty one.
    const auto* bitmap = dynamic_cast<const TBitmap*>(Picture().Graphic());
    if (!bitmap || bitmap->Empty()) return;
    parent->SetClientWidth(bitmap->Width());
    parent->SetClientHeight(bitmap->Height());
}

void TPlasmaForm::SetParent(TWinControl* parent) {
    TImage::SetParent(parent);
    // Only a form parent loses its border and scaling.
    if (auto* form = dynamic_cast<TForm*>(parent)) {
        form->SetBorderStyle(TBorderStyle::bsNone);
        form->SetScaled(false);
    }
}

void TPlasmaForm::Loaded() {
    TImage::Loaded();
    ApplyMask();
}

void TPlasmaForm::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TImage::MouseDown(button, shift, x, y);
    // Kept for the whole drag: pressed at (10,10), a move to (14,7) shifts the parent 4 right and
    // 3 up.
    DownX = x;
    DownY = y;
}

void TPlasmaForm::MouseMove(TShiftState shift, int x, int y) {
    TImage::MouseMove(shift, x, y);
    TWinControl* parent = Parent();
    if (!FMoveable || !parent) return;
    // Exactly the left button: no other button and no modifier key.
    if ((shift & (ssShift | ssAlt | ssCtrl | ssLeft | ssRight | ssMiddle)) != ssLeft) return;
    parent->SetLeft(parent->Left() + (x - DownX));
    parent->SetTop(parent->Top() + (y - DownY));
    parent->Repaint();
}

void TPlasmaForm::PictureChanged() {
    TImage::PictureChanged();
    FitParentToPicture();
}

void RegisterPlasmaClasses() { RegisterClass(TPlasmaForm::StaticClassInfo()); }

} // namespace ui
