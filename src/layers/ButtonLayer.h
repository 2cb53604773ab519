#pragma once
#include <memory>

#include "layers/Layer.h"

namespace layers {

// An image button: a see-through layer that blends its palette glyph over what lies beneath at a
// level, GlyphActive while the mouse is over it, fading back to GlyphInactive in eight steps of the
// shared HitTimer once the mouse has left. It catches the mouse only on its mask, or else on its
// glyph's rectangle. The unit must be started (TLayersUnit) before the first one is made.
class TButtonLayer : public TLayer {
public:
    explicit TButtonLayer(TComponent* Owner);
    ~TButtonLayer() override;

    static const toolkit::TClassInfo& StaticClassInfo();
    const toolkit::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // Setting copies the given channel (null or an inactive one empties the glyph).
    TChannel& Glyph() const { return *FGlyph; }
    void SetGlyph(const TChannel* Value);
    uint8_t GlyphActive() const { return FGlyphActive; }
    void SetGlyphActive(uint8_t Value);
    uint8_t GlyphInactive() const { return FGlyphInactive; }
    void SetGlyphInactive(uint8_t Value);
    // The level the glyph is drawn at now.
    uint8_t GlyphLevel() const { return FGlyphLevel; }
    void SetGlyphLevel(uint8_t Value);
    // The button has the window's keyboard focus and shows it with a dotted frame along its edge.
    bool FocusMarked() const { return FFocusMarked; }
    void SetFocusMarked(bool Value);

    void PaintContent(TCanvas& Canvas, const TRect& UpdateRect, const TRect& ContentRect) override;
    void PaintMask(TCanvas& Canvas, const TRect& UpdateRect, const TRect& ContentRect) override;
    bool UsesBuffer() const override;

    int HitTest(TPoint Client) override;
    void MouseEnter(TControl* Source) override;
    void MouseLeave(TControl* Source) override;

private:
    void GlyphChanged();
    toolkit::TStoredData<TChannel>* GlyphData() { return &FGlyphData; }

    std::unique_ptr<TChannel> FGlyph;
    toolkit::TStoredData<TChannel> FGlyphData;
    uint8_t FGlyphLevel = 64;
    uint8_t FGlyphActive = 255;
    uint8_t FGlyphInactive = 64;
    bool FFocusMarked = false;
};

} // namespace layers
