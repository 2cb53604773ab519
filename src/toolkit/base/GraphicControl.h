#pragma once
#include "toolkit/base/Control.h"

namespace toolkit {

// A control without a window that draws itself through Canvas in Paint (labels, images, flat buttons).
class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* owner);
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // The canvas being painted on; outside Paint it draws nowhere.
    TCanvas& Canvas() { return FCanvas ? *FCanvas : FDetached; }

protected:
    virtual void Paint() {}
    void PaintControl(TCanvas& canvas) override;

private:
    TCanvas* FCanvas = nullptr;
    TCanvas FDetached;
};

} // namespace toolkit
