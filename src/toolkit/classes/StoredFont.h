#pragma once
#include <functional>

#include "toolkit/canvas/Font.h"
#include "toolkit/classes/Persistent.h"

namespace toolkit {

// A control's font as a stored object: Font.Name, Font.Height, Font.Color, Font.Style and
// Font.Charset in descriptions. Changes call the owner back.
class TStoredFont : public TPersistent {
public:
    explicit TStoredFont(std::function<void()> onChange = {}) : FOnChange(std::move(onChange)) {}

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
    void Assign(const TPersistent& source) override;

    const TFont& Value() const { return FFont; }
    void SetValue(const TFont& font);

    const std::string& Name() const { return FFont.Name; }
    void SetName(const std::string& name);
    int Height() const { return FFont.Height; }
    void SetHeight(int height);
    TColor Color() const { return FFont.Color; }
    void SetColor(TColor color);
    // fsBold, fsItalic, fsUnderline, fsStrikeOut as bits 0..3.
    std::uint32_t Style() const;
    void SetStyle(std::uint32_t bits);
    // Kept for the stored form only; text drawing does not depend on it.
    int Charset() const { return FCharset; }
    void SetCharset(int charset) { FCharset = charset; }

private:
    void Changed();

    TFont FFont;
    int FCharset = 1; // DEFAULT_CHARSET
    std::function<void()> FOnChange;
};

} // namespace toolkit
