/*
 * Keeps a control's font as a stored object. Its class info lists the five described properties
 * with their defaults. Each setter copies the font, changes one field and hands the copy to
 * SetValue, which stores it and calls the owner back only when the font really differs. Charset is
 * held apart from the font, so setting it never calls the owner back.
 */
#include "toolkit/classes/StoredFont.h"

#include "toolkit/classes/PropertyTable.h"

namespace toolkit {

const TClassInfo& TStoredFont::StaticClassInfo() {
    // Built once, on the first call; a default-constructed TFont supplies the defaults given to
    // the table, except Charset's 1 and Style's 0.
    static const TClassInfo info = [] {
        TClassInfo i("TFont", &TPersistent::StaticClassInfo());
        const TFont defaults;
        TPropertyTable<TStoredFont>(i)
            .Integer("Charset", &TStoredFont::Charset, &TStoredFont::SetCharset, 1)
            .Color("Color", &TStoredFont::Color, &TStoredFont::SetColor, defaults.Color)
            .Integer("Height", &TStoredFont::Height, &TStoredFont::SetHeight, defaults.Height)
            .String("Name", &TStoredFont::Name, &TStoredFont::SetName, defaults.Name)
            .Set("Style", {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"}, &TStoredFont::Style,
                 &TStoredFont::SetStyle, 0);
        return i;
    }();
    return info;
}

void TStoredFont::Assign(const TPersistent& source) {
    if (auto* font = dynamic_cast<const TStoredFont*>(&source)) {
        FCharset = font->FCharset;
        SetValue(font->FFont);
        return;
    }
    TPersistent::Assign(source);
}

void TStoredFont::SetValue(const TFont& font) {
    // Equal fonts return here, so setting a field to the value it already has never reaches
    // Changed.
    if (font == FFont) return;
    FFont = font;
    Changed();
}

void TStoredFont::SetName(const std::string& name) {
    TFont font = FFont;
    font.Name = name;
    SetValue(font);
}

void TStoredFont::SetHeight(int height) {
    TFont font = FFont;
    font.Height = height;
    SetValue(font);
}

void TStoredFont::SetColor(TColor color) {
    TFont font = FFont;
    font.Color = color;
    SetValue(font);
}

std::uint32_t TStoredFont::Style() const {
    const auto& s = FFont.Style;
    // The bits follow the order of the Style set names; bold with underline gives 1 | 4 = 5.
    return (s.Bold ? 1u : 0u) | (s.Italic ? 2u : 0u) | (s.Underline ? 4u : 0u) | (s.StrikeOut ? 8u : 0u);
}

void TStoredFont::SetStyle(std::uint32_t bits) {
    TFont font = FFont;
    font.Style = {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
    SetValue(font);
}

void TStoredFont::Changed() {
    if (FOnChange) FOnChange();
}

} // namespace toolkit
