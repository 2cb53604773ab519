#include "ui/UPlasmaForm.h"

#include "toolkit/base/ClassRegistry.h"
#include "toolkit/base/Form.h"
#include "toolkit/base/PropertyTable.h"
#include "toolkit/canvas/Bitmap.h"

namespace ui {

using namespace toolkit;

TPlasmaForm::TPlasmaForm(TComponent* owner) : TGraphicControl(owner) {
    SetAlign(TAlign::alClient);
    FAutoSize = true;
    FMask = std::make_unique<TPlasmaRegion>(this);
    FPicture.OnChange = [this](TPicture&) { FitParentToPicture(); };
    FMoveable = true;
}

TPlasmaForm::~TPlasmaForm() { FMask.reset(); }

const TClassInfo& TPlasmaForm::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i("TPlasmaForm", &TGraphicControl::StaticClassInfo(),
                     [](TComponent* owner) { return new TPlasmaForm(owner); });
        TPropertyTable<TPlasmaForm>(i)
            .Boolean("AutoSize", &TPlasmaForm::AutoSize, &TPlasmaForm::SetAutoSize, false)
            .Object("Picture", &TPlasmaForm::PictureData)
            .Boolean("Stretch", &TPlasmaForm::Stretch, &TPlasmaForm::SetStretch, false)
            .Object("Mask", &TPlasmaForm::MaskObject)
            .Boolean("Moveable", &TPlasmaForm::Moveable, &TPlasmaForm::SetMoveable);
        return i;
    }();
    return info;
}

void TPlasmaForm::SetStretch(bool stretch) {
    if (stretch == FStretch) return;
    FStretch = stretch;
    Invalidate();
}

void TPlasmaForm::SetMask(std::unique_ptr<TPlasmaRegion> mask) {
    if (mask) FMask = std::move(mask);
    ApplyMask();
}

void TPlasmaForm::ApplyMask() {
    TWinControl* parent = Parent();
    if (!parent) return;
    parent->SetShape(FMask->Region());
    parent->Invalidate();
}

void TPlasmaForm::FitParentToPicture() {
    TWinControl* parent = Parent();
    if (!parent) return;
    // Only a bitmap counts; any other kind of picture is taken as an empty one.
    const auto* bitmap = dynamic_cast<const TBitmap*>(FPicture.Graphic());
    if (!bitmap || bitmap->Empty()) return;
    parent->SetClientWidth(bitmap->Width());
    parent->SetClientHeight(bitmap->Height());
}

void TPlasmaForm::SetParent(TWinControl* parent) {
    TGraphicControl::SetParent(parent);
    if (auto* form = dynamic_cast<TForm*>(parent)) {
        form->SetBorderStyle(TBorderStyle::bsNone);
        form->SetScaled(false);
    }
}

void TPlasmaForm::Loaded() {
    TGraphicControl::Loaded();
    ApplyMask();
}

void TPlasmaForm::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TGraphicControl::MouseDown(button, shift, x, y);
    DownX = x;
    DownY = y;
}

void TPlasmaForm::MouseMove(TShiftState shift, int x, int y) {
    TGraphicControl::MouseMove(shift, x, y);
    TWinControl* parent = Parent();
    if (!FMoveable || !parent) return;
    // Exactly the left button: no other button and no modifier key.
    if ((shift & (ssShift | ssAlt | ssCtrl | ssLeft | ssRight | ssMiddle)) != ssLeft) return;
    parent->SetLeft(parent->Left() + (x - DownX));
    parent->SetTop(parent->Top() + (y - DownY));
    parent->Repaint();
}

void TPlasmaForm::Paint() {
    const TGraphic* graphic = FPicture.Graphic();
    if (!graphic || graphic->Empty()) return;
    const TRect target = FStretch ? ClientRect() : Bounds(0, 0, graphic->Width(), graphic->Height());
    graphic->Draw(Canvas(), target);
}

void RegisterPlasmaClasses() { RegisterClass(TPlasmaForm::StaticClassInfo()); }

} // namespace ui
