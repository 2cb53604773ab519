#pragma once
#include "toolkit/base/Form.h"
#include "toolkit/base/WinControl.h"
#include "toolkit/widgets/Strings.h"

namespace toolkit {

enum class TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

// Lines of text in a box, shown as stored, each wrapped at the box's width when WordWrap is on.
// This toolkit's memo only displays: ReadOnly and ScrollBars are kept for the description, and no
// scroll bars are drawn.
class TMemo : public TCustomControl {
public:
    // Blank pixels between the box's edge and the text.
    static constexpr int TextMargin = 2;

    explicit TMemo(TComponent* owner);

    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TStrings& Lines() { return FLines; }
    TStrings* LinesObject() { return &FLines; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool readOnly) { FReadOnly = readOnly; }
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool wrap);
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle style) { FScrollBars = style; }
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle style);

protected:
    void Paint() override;

private:
    TStrings FLines;
    bool FReadOnly = false;
    bool FWordWrap = true;
    TScrollStyle FScrollBars = TScrollStyle::ssNone;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
};

} // namespace toolkit
