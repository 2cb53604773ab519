#pragma once
#include "toolkit/base/GraphicControl.h"
#include "toolkit/canvas/Picture.h"
#include "toolkit/classes/ClassInfo.h"
#include "toolkit/classes/StoredData.h"

namespace toolkit {

// Shows a picture on its parent: at its natural size from the top-left corner, centred (Center),
// or scaled to the whole control (Stretch). Stored as Picture.Data.
class TImage : public TGraphicControl {
public:
    explicit TImage(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TPicture& Picture() { return FPicture; }
    TStoredData<TPicture>* PictureObject() { return &FStoredPicture; }
    bool Stretch() const { return FStretch; }
    void SetStretch(bool stretch);
    bool Center() const { return FCenter; }
    void SetCenter(bool center);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);

protected:
    void Paint() override;
    // Runs when the picture changes (and when AutoSize is switched): sizes and repaints.
    virtual void PictureChanged();

private:

    TPicture FPicture;
    TStoredData<TPicture> FStoredPicture{FPicture};
    bool FStretch = false;
    bool FCenter = false;
    bool FAutoSize = false;
};

} // namespace toolkit
