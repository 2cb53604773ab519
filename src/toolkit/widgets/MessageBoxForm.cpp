/*
 * Builds and runs a modal message box. The constructor measures the text on a scratch canvas and
 * sizes the form around the icon, the text and one or two buttons. Each button's click sets the
 * form's modal result. Execute turns any other result, such as closing the window, into the cancel
 * answer. Paint draws the icon pixel by pixel through DrawMessageIcon, then the text in the
 * rectangle fixed at construction. The low four bits of the flags choose the buttons and the next
 * four choose the icon.
 */
#include "toolkit/widgets/MessageBoxForm.h"

#include <algorithm>
#include <cstdlib>

#include "toolkit/base/Application.h"
#include "toolkit/widgets/SpeedButton.h"

namespace toolkit {
namespace {

constexpr std::uint32_t TextFlags = DT_NOPREFIX | DT_WORDBREAK | DT_EXPANDTABS;

// Only MB_YESNO and MB_ICONERROR are told apart; every other button or icon value gets OK and the
// information icon.
bool IsYesNo(unsigned flags) { return (flags & 0x0F) == MB_YESNO; }
bool IsError(unsigned flags) { return (flags & 0xF0) == MB_ICONERROR; }

TFont BoxFont() {
    TFont font;
    font.Name = "MS Sans Serif";
    font.Height = 11;
    font.Color = clWindowText;
    return font;
}

} // namespace

void DrawMessageIcon(TCanvas& canvas, const TRect& rect, bool error) {
    const TColor disc = error ? RGB(0xD0, 0x20, 0x20) : RGB(0x20, 0x60, 0xD0);
    const TColor rim = error ? RGB(0x80, 0x10, 0x10) : RGB(0x10, 0x30, 0x80);
    const int size = std::min(rect.Width(), rect.Height());
    // Distances are doubled so that the disc's centre falls between pixels.
    const int radius2 = size - 1;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const int dx = 2 * x + 1 - size, dy = 2 * y + 1 - size;
            const int distance = dx * dx + dy * dy;
            if (distance > radius2 * radius2) continue;
            // Pixels within 3 doubled units, about a pixel and a half, of the disc's edge take the
            // rim colour.
            TColor color = distance > (radius2 - 3) * (radius2 - 3) ? rim : disc;
            if (error) {
                // A cross of two bars three pixels wide, inside the disc.
                const bool onBar = std::abs(dx - dy) <= 3 || std::abs(dx + dy) <= 3;
                // The bars follow both diagonals, and capping |dx| and |dy| at half the size keeps
                // the arms inside the middle of the disc: for size 32, within 16 doubled units of
                // the centre.
                if (onBar && std::abs(dx) <= size / 2 && std::abs(dy) <= size / 2) color = clWhite;
            } else {
                const int stemHalf = std::max(2, size / 12);
                // Dot and stem share a half-width of 2 * stemHalf doubled units. For size 32,
                // stemHalf is 2, so |dx| <= 4, the dot spans dy -20 to -12 and the stem -8 to 20,
                // which leaves a gap between them.
                const bool dot = std::abs(dx) <= stemHalf * 2 && dy >= -size * 5 / 8 && dy <= -size * 3 / 8;
                const bool stem = std::abs(dx) <= stemHalf * 2 && dy >= -size / 4 && dy <= size * 5 / 8;
                if (dot || stem) color = clWhite;
            }
            canvas.SetPixel({rect.Left + x, rect.Top + y}, color);
        }
}

TMessageBoxForm::TMessageBoxForm(TComponent* owner, const std::string& text, const std::string& caption,
                                 unsigned flags)
    : TForm(owner), FText(text), FFlags(flags) {
    Create(TFormSource::Code);
    SetBorderStyle(TBorderStyle::bsDialog);
    SetBorderIcons(biSystemMenu);
    SetPosition(TPosition::poScreenCenter);
    SetCaption(caption);
    SetColor(clBtnFace);
    SetFont(BoxFont());

    TCanvas measure;
    measure.SetFont(BoxFont());
    TRect extent{0, 0, MaxTextWidth, 0};
    // DT_CALCRECT wraps the text at MaxTextWidth and sets extent to the size it needs. An empty
    // text is measured as one blank, so the body still gets one line's height.
    measure.DrawText(FText.empty() ? std::string(" ") : FText, extent, TextFlags | DT_CALCRECT);
    const int textLeft = Margin + IconSize + 12;
    const int bodyHeight = std::max(IconSize, extent.Height());
    // A single short line sits level with the icon's middle.
    const int textTop = Margin + (bodyHeight - extent.Height()) / 2;
    FTextRect = Bounds(textLeft, textTop, extent.Width(), extent.Height());

    const int buttons = IsYesNo(flags) ? 2 : 1;
    const int buttonsWidth = buttons * ButtonWidth + (buttons - 1) * ButtonGap;
    // The form is as wide as the largest of three: the text with its margins, the buttons with
    // margins, or 180 pixels.
    const int width = std::max({textLeft + extent.Width() + Margin + 8, buttonsWidth + 2 * Margin, 180});
    // The buttons go below whichever is taller, the icon or the text.
    const int buttonTop = Margin + bodyHeight + Margin + 4;
    SetBounds(Left(), Top(), width, buttonTop + ButtonHeight + Margin);
    const int buttonLeft = (width - buttonsWidth) / 2;
    if (IsYesNo(flags)) {
        AddButton("&Yes", IDYES, buttonLeft, buttonTop);
        AddButton("&No", IDNO, buttonLeft + ButtonWidth + ButtonGap, buttonTop);
    } else {
        AddButton("OK", IDOK, buttonLeft, buttonTop);
    }
}

void TMessageBoxForm::AddButton(const std::string& caption, int answer, int left, int top) {
    auto* button = new TSpeedButton(this);
    button->SetName(answer == IDYES ? "YesButton" : answer == IDNO ? "NoButton" : "OKButton");
    button->SetBounds(left, top, ButtonWidth, ButtonHeight);
    button->SetCaption(caption);
    button->SetTag(answer);
    // The lambda captures this and answer, so a click sets this form's modal result to the
    // button's answer.
    button->OnClick = TNotifyEvent([this, answer](TObject*) { SetModalResult(answer); });
    button->SetParent(this);
}

int TMessageBoxForm::DefaultAnswer() const { return IsYesNo(FFlags) ? IDYES : IDOK; }

int TMessageBoxForm::CancelAnswer() const { return IsYesNo(FFlags) ? IDNO : IDOK; }

int TMessageBoxForm::Execute() {
    const int result = ShowModal();
    // Any other result, for example from closing the window, becomes the cancel answer.
    if (result == IDOK || result == IDYES || result == IDNO) return result;
    return CancelAnswer();
}

void TMessageBoxForm::KeyDown(unsigned& key, TShiftState shift) {
    if (key == VK_RETURN || key == VK_SPACE) SetModalResult(DefaultAnswer());
    if (key == VK_ESCAPE) SetModalResult(CancelAnswer());
    // The key goes on to the base form after the result is set, so the form's own key handling
    // still runs.
    TForm::KeyDown(key, shift);
}

void TMessageBoxForm::Paint() {
    TForm::Paint();
    TCanvas& canvas = Canvas();
    DrawMessageIcon(canvas, IconRect(), IsError(FFlags));
    canvas.SetFont(Font());
    canvas.DrawText(FText, FTextRect, TextFlags);
}

} // namespace toolkit
