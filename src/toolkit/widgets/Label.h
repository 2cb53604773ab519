#pragma once
#include "toolkit/base/Control.h"

namespace toolkit {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// One or more lines of text painted on the parent. With AutoSize (the default) it takes the size of
// its text; unless Transparent it fills its background with its colour, the parent's by default.
// A '&' marks the next character (underlined); "&&" shows one '&'.
class TLabel : public TGraphicControl {
public:
    explicit TLabel(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool autoSize);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool transparent);
    bool ShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool show);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool wrap);
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment alignment);

    void Loaded() override;

protected:
    void Paint() override;
    void TextChanged() override;
    void FontChanged() override;

private:
    std::uint32_t TextFlags() const;
    void AdjustBounds();

    bool FAutoSize = true;
    bool FTransparent = false;
    bool FShowAccelChar = true;
    bool FWordWrap = false;
    TAlignment FAlignment = TAlignment::taLeftJustify;
};

} // namespace toolkit
