#pragma once
#include <string>

#include "toolkit/base/Dialogs.h"
#include "toolkit/base/Form.h"

namespace toolkit {

class TSpeedButton;

// A message box: an error or information icon, the text ('\r' starts a new line) and OK or Yes and
// No buttons, under the caption. Enter presses the first button; Escape and closing the window give
// the cancel answer (OK, or No).
class TMessageBoxForm : public TForm {
public:
    static constexpr int Margin = 11, IconSize = 32, ButtonWidth = 75, ButtonHeight = 23, ButtonGap = 6,
                         MaxTextWidth = 420;

    TMessageBoxForm(TComponent* owner, const std::string& text, const std::string& caption, unsigned flags);

    // Shows the box modally and returns IDOK, IDYES or IDNO.
    int Execute();
    int DefaultAnswer() const;
    int CancelAnswer() const;
    TRect TextRect() const { return FTextRect; }
    TRect IconRect() const { return {Margin, Margin, Margin + IconSize, Margin + IconSize}; }

protected:
    void KeyDown(unsigned& key, TShiftState shift) override;
    void Paint() override;

private:
    void AddButton(const std::string& caption, int answer, int left, int top);

    std::string FText;
    unsigned FFlags;
    TRect FTextRect;
};

// Draws the box's error (red disc, white cross) or information (blue disc, white "i") icon.
void DrawMessageIcon(TCanvas& canvas, const TRect& rect, bool error);

} // namespace toolkit
