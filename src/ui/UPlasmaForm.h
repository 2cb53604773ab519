#pragma once
#include <memory>

#include "toolkit/classes/ClassInfo.h"
#include "toolkit/widgets/Image.h"
#include "ui/UPlasmaEd.h"

namespace ui {

// A control that gives its parent window an irregular shape (Mask), can fit the parent's client area
// to its picture, and lets the user drag the parent by pressing on it (Moveable). It paints its
// picture as the image control it is; the installer's instances hold none and draw nothing.
class TPlasmaForm : public toolkit::TImage {
public:
    explicit TPlasmaForm(toolkit::TComponent* owner);
    ~TPlasmaForm() override;

    static const toolkit::TClassInfo& StaticClassInfo();
    const toolkit::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TPlasmaRegion* Mask() const { return FMask.get(); }
    // Takes ownership of a new mask (null keeps the present one); either way the mask is applied.
    void SetMask(std::unique_ptr<TPlasmaRegion> mask);
    bool Moveable() const { return FMoveable; }
    void SetMoveable(bool moveable) { FMoveable = moveable; }

    // Gives the parent the mask's region as its shape (none: its full rectangle) and repaints it.
    void ApplyMask();
    // Sets the parent's client size to a non-empty bitmap picture's size.
    void FitParentToPicture();

    void SetParent(toolkit::TWinControl* parent) override;
    void Loaded() override;

protected:
    void MouseDown(toolkit::TMouseButton button, toolkit::TShiftState shift, int x, int y) override;
    void MouseMove(toolkit::TShiftState shift, int x, int y) override;
    void PictureChanged() override;

private:
    toolkit::TPersistent* MaskObject() const { return FMask.get(); }

    bool FMoveable = true;
    std::int32_t DownX = 0, DownY = 0;
    std::unique_ptr<TPlasmaRegion> FMask;
};

// Registers TPlasmaForm for stored descriptions (again does no harm).
void RegisterPlasmaClasses();

} // namespace ui
