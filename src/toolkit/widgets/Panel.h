#pragma once
#include "toolkit/base/WinControl.h"

namespace toolkit {

enum class TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

// A windowed rectangle in its colour that holds other controls: hiding it hides them, and a shape
// (SetShape) cuts its own and its children's painting and mouse input.
class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TPanelBevel BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TPanelBevel bevel);
    TPanelBevel BevelInner() const { return FBevelInner; }
    void SetBevelInner(TPanelBevel bevel);

protected:
    void Paint() override;

private:
    TPanelBevel FBevelOuter = TPanelBevel::bvRaised;
    TPanelBevel FBevelInner = TPanelBevel::bvNone;
};

} // namespace toolkit
