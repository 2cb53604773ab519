#pragma once
#include <memory>

#include "layers/Layer.h"
#include "toolkit/canvas/JPEGImage.h"
#include "toolkit/canvas/Picture.h"

namespace layers {

using graphics::TImageAlign;
using toolkit::TJPEGScale;
using toolkit::TPicture;

// A layer that shows a picture: placed, tiled, scaled or stretched in its content rectangle,
// optionally the area its children align in, sized to the picture, decoded at a reduced JPEG scale
// or scrolled by dragging. Its colour fills only what the picture leaves free.
class TImageLayer : public TLayer {
public:
    explicit TImageLayer(TComponent* Owner);
    ~TImageLayer() override;

    static const toolkit::TClassInfo& StaticClassInfo();
    const toolkit::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // Setting copies the given picture (null empties it).
    TPicture& Image() const { return *FImage; }
    void SetImage(const TPicture* Value);
    TImageAlign ImageAlign() const { return FImageAlign; }
    void SetImageAlign(TImageAlign Value);
    bool ImageClient() const { return FImageClient; }
    void SetImageClient(bool Value);
    TJPEGScale Scale() const { return FScale; }
    void SetScale(TJPEGScale Value);
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool AutoScroll() const { return FAutoScroll; }
    void SetAutoScroll(bool Value) { FAutoScroll = Value; }
    // How far the placed picture is moved left and up.
    TPoint ScrollPos() const { return FScrollPos; }

    bool ExcludeFill(TRect& Rect) override;
    void PaintContent(TCanvas& Canvas, const TRect& UpdateRect, const TRect& ContentRect) override;
    void AlignControls(TControl* Control, TRect& Rect) override;
    int HitTest(TPoint Client) override;

protected:
    void MouseDown(toolkit::TMouseButton Button, toolkit::TShiftState Shift, int X, int Y) override;
    void MouseMove(toolkit::TShiftState Shift, int X, int Y) override;

private:
    void ImageChanged();
    bool HasPicture() const { return FImage->Graphic() != nullptr; }
    TPoint PictureSize() const { return {FImage->Width(), FImage->Height()}; }
    void ApplyAutoSize();
    toolkit::TStoredData<TPicture>* ImageData() { return &FImageData; }

    TPoint FScrollPos;
    TPoint FDragOrigin;
    std::unique_ptr<TPicture> FImage;
    toolkit::TStoredData<TPicture> FImageData;
    TImageAlign FImageAlign = graphics::aCenter;
    bool FImageClient = false;
    TJPEGScale FScale = toolkit::jsFullSize;
    bool FAutoSize = false;
    bool FAutoScroll = false;
};

} // namespace layers
