#pragma once
#include "toolkit/base/WinControl.h"

namespace toolkit {

// A windowed control that draws itself through Canvas in Paint: the base of layers and panels.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // The canvas being painted on; outside painting it draws nowhere.
    TCanvas& Canvas() { return FCanvas ? *FCanvas : FDetached; }
    void PaintWindow(TCanvas& canvas) override;

protected:
    virtual void Paint() {}

private:
    TCanvas* FCanvas = nullptr;
    TCanvas FDetached;
};

} // namespace toolkit
