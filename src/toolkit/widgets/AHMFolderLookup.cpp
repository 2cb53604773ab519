/*
 * Implements a one-line folder path field with a browse button. Typing, mouse and clipboard
 * actions go to the TLineEditor. EditorChanged then passes a changed editor text to the base
 * SetText, scrolls and repaints. TextChanged pushes the control's text back into the editor and
 * fires OnChange. ButtonRect and EditRect are derived from the control's size on every call.
 * FScroll is the horizontal offset that TextX applies for both painting and hit testing, and the
 * button press is tracked across MouseDown, MouseMove and MouseUp.
 */
#include "toolkit/widgets/AHMFolderLookup.h"

#include <algorithm>

#include "toolkit/base/Application.h"
#include "toolkit/classes/PropertyTable.h"
#include "platform/Files.h"
#include "toolkit/widgets/Bevel.h"

namespace toolkit {

TAHMFolderLookup::TAHMFolderLookup(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 145, 21);
    SetColor(clWindow);
    SetTabStop(true);
    // Double clicks are dropped from the control style; any change to the glyph repaints the
    // control through its OnChange hook.
    SetControlStyle(ControlStyle() & ~csDoubleClicks);
    FGlyph.OnChange = [this] { Invalidate(); };
}

const TClassInfo& TAHMFolderLookup::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i("TAHMFolderLookup", &TCustomControl::StaticClassInfo(),
                     [](TComponent* owner) { return new TAHMFolderLookup(owner); });
        // The defaults here must match the member initialisers and the constructor's TabStop. The
        // LookupFlags names must keep the bit order of the lf constants: FileSystemDirsOnly is 1
        // and EditBox is 8. The LookupRoot names must keep the order of TAHMLookupRoot.
        TPropertyTable<TAHMFolderLookup>(i)
            .Boolean("AutoSize", &TAHMFolderLookup::AutoSize, &TAHMFolderLookup::SetAutoSize, true)
            .Boolean("ButtonEnabled", &TAHMFolderLookup::ButtonEnabled, &TAHMFolderLookup::SetButtonEnabled,
                     true)
            .String("ButtonHint", &TAHMFolderLookup::ButtonHint, &TAHMFolderLookup::SetButtonHint,
                    std::string())
            .Boolean("ButtonVisible", &TAHMFolderLookup::ButtonVisible, &TAHMFolderLookup::SetButtonVisible,
                     true)
            .Object("Glyph", &TAHMFolderLookup::GlyphObject)
            .Set("LookupFlags", {"FileSystemDirsOnly", "StatusText", "DisplayPath", "EditBox"},
                 &TAHMFolderLookup::LookupFlags, &TAHMFolderLookup::SetLookupFlags, lfFileSystemDirsOnly)
            .Enum<TAHMLookupRoot>("LookupRoot",
                                  {"csidlDesktop", "csidlMyComputer", "csidlPersonal", "csidlNetwork"},
                                  &TAHMFolderLookup::LookupRoot, &TAHMFolderLookup::SetLookupRoot,
                                  TAHMLookupRoot::csidlMyComputer)
            .Boolean("ParentColor", &TAHMFolderLookup::ParentColor, &TAHMFolderLookup::SetParentColor, false)
            .Boolean("TabStop", &TAHMFolderLookup::TabStop, &TAHMFolderLookup::SetTabStop, true)
            .String("Text", &TAHMFolderLookup::Text, &TAHMFolderLookup::SetText, std::string())
            .Event("OnChange", &TAHMFolderLookup::OnChange);
        return i;
    }();
    return info;
}

void TAHMFolderLookup::SetText(const std::string& text) {
    // The text passes through OneLine and the editor's Fit before the base setter stores it, so
    // the control holds the same text the editor can hold.
    TCustomControl::SetText(FEditor.Fit(OneLine(text)));
}

void TAHMFolderLookup::TextChanged() {
    // The editor takes the new text before scrolling, because ScrollToCaret measures up to
    // CaretPos, which comes from the editor; OnChange fires last, after the base handler.
    FEditor.SetText(Text());
    ScrollToCaret();
    TCustomControl::TextChanged();
    OnChange(this);
}

void TAHMFolderLookup::SetButtonVisible(bool visible) {
    // An unchanged value returns early and skips the repaint.
    if (visible == FButtonVisible) return;
    FButtonVisible = visible;
    Invalidate();
}

void TAHMFolderLookup::SetButtonEnabled(bool enabled) {
    if (enabled == FButtonEnabled) return;
    FButtonEnabled = enabled;
    Invalidate();
}

TRect TAHMFolderLookup::ButtonRect() const {
    if (!FButtonVisible) return {};
    // The button is a square whose side is the inner height, at the right inside the border. For
    // 145x21 this gives inner = 17, right = 143, so the button is {126, 2, 143, 19}. The max calls
    // keep every edge inside the border when the control is very small.
    const int inner = std::max(0, Height() - 2 * BorderWidth);
    const int right = std::max(BorderWidth, Width() - BorderWidth);
    return {std::max(BorderWidth, right - inner), BorderWidth, right, BorderWidth + inner};
}

TRect TAHMFolderLookup::EditRect() const {
    const TRect button = ButtonRect();
    // With the button shown, the text area stops at its left edge (126 for 145x21); without it,
    // the area stops at Width() - BorderWidth. The max calls keep right and bottom at least at
    // left and top, so the rectangle never inverts.
    const int right = button.IsEmpty() ? Width() - BorderWidth : button.Left;
    return {BorderWidth, BorderWidth, std::max(BorderWidth, right),
            std::max(BorderWidth, Height() - BorderWidth)};
}

void TAHMFolderLookup::SelectAll() {
    FEditor.SelectAll();
    // The text is unchanged, so EditorChanged only scrolls and repaints here.
    EditorChanged();
}

void TAHMFolderLookup::CopyToClipboard() const {
    if (Application && SelLength() > 0) Application->Backend().SetClipboardText(SelText());
}

void TAHMFolderLookup::CutToClipboard() {
    if (SelLength() == 0) return;
    // The copy comes before the deletion, because SelText reads the editor's current selection.
    CopyToClipboard();
    FEditor.ReplaceSelection("");
    EditorChanged();
}

void TAHMFolderLookup::PasteFromClipboard() {
    if (!Application) return;
    // Clipboard text goes through OneLine first, as text given to SetText does.
    FEditor.ReplaceSelection(OneLine(Application->Backend().ClipboardText()));
    EditorChanged();
}

void TAHMFolderLookup::EditorChanged() {
    // A changed text goes through SetText, so that OnChange fires; the editor keeps its caret.
    if (FEditor.Text() != Text()) TCustomControl::SetText(FEditor.Text());
    // This runs even when the text is unchanged, because a caret move or a new selection alone
    // still needs scrolling and repainting.
    ScrollToCaret();
    Invalidate();
}

int TAHMFolderLookup::TextX(int position) const {
    // A separate TCanvas carries the control's font for measuring, so the control's own canvas is
    // left untouched. With FScroll 0, offset 0 maps to 2 + 2 = 4.
    TCanvas measure;
    measure.SetFont(Font());
    return EditRect().Left + TextMargin - FScroll +
           measure.TextWidth(std::string_view(Text()).substr(0, static_cast<std::size_t>(position)));
}

int TAHMFolderLookup::PositionAt(int x) const {
    // The character boundary nearest to x.
    int best = 0, bestDistance = std::abs(TextX(0) - x);
    for (int p = FEditor.NextPosition(0); p > best; best = p, p = FEditor.NextPosition(p)) {
        const int distance = std::abs(TextX(p) - x);
        if (distance >= bestDistance) return best;
        bestDistance = distance;
    }
    return best;
}

void TAHMFolderLookup::ScrollToCaret() {
    const TRect edit = EditRect();
    // The width the field can show, never below 1: the 124-pixel EditRect of a 145x21 control
    // gives 120.
    const int visible = std::max(1, edit.Width() - 2 * TextMargin);
    TCanvas measure;
    measure.SetFont(Font());
    const int caret =
        measure.TextWidth(std::string_view(Text()).substr(0, static_cast<std::size_t>(CaretPos())));
    // These two lines put the caret inside [FScroll, FScroll + visible]. With visible 120 and the
    // caret at 250 from FScroll 0, FScroll becomes 130.
    if (caret - FScroll > visible) FScroll = caret - visible;
    if (caret < FScroll) FScroll = caret;
    // No blank beyond the text's end while the text could fill the field.
    const int total = measure.TextWidth(Text());
    // After a deletion leaves total 150, with the caret at 150 and FScroll 130, the upper limit is
    // 30, so FScroll becomes 30 and the caret sits at the right edge.
    FScroll = std::clamp(FScroll, 0, std::max(0, total - visible));
    // The first check is repeated after the clamp, so the caret stays in view whatever the clamp
    // did.
    if (caret - FScroll > visible) FScroll = caret - visible;
}

void TAHMFolderLookup::Browse() {
    if (!Application || !FButtonEnabled) return;
    // The picker starts at the text only when it names an existing directory; otherwise it gets an
    // empty start.
    const std::string start = platform::DirectoryExists(Text()) ? Text() : std::string();
    // When the picker returns no folder, the text is left as it is. A picked folder goes through
    // SetText, which may cut it, and is then selected whole.
    if (auto folder = Application->Dialogs().BrowseForFolder(start)) {
        SetText(*folder);
        SelectAll();
    }
}

void TAHMFolderLookup::KeyDown(unsigned& key, TShiftState shift) {
    // The base handler runs first and key is passed by reference, so the editor sees whatever the
    // base made of it. Only a non-clipboard result calls EditorChanged here, because Cut and Paste
    // call it themselves.
    TCustomControl::KeyDown(key, shift);
    switch (FEditor.KeyDown(key, shift)) {
    case TLineEditor::TClipboardRequest::Copy:
        CopyToClipboard();
        break;
    case TLineEditor::TClipboardRequest::Cut:
        CutToClipboard();
        break;
    case TLineEditor::TClipboardRequest::Paste:
        PasteFromClipboard();
        break;
    case TLineEditor::TClipboardRequest::None:
        EditorChanged();
        break;
    }
}

void TAHMFolderLookup::KeyPress(char& key) {
    TCustomControl::KeyPress(key);
    FEditor.KeyPress(key);
    // This runs after every key press, even one the editor ignores; a text is set only when it
    // differs.
    EditorChanged();
}

void TAHMFolderLookup::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft) return;
    // A left press on the button arms it only when ButtonEnabled is set. On a disabled button the
    // press ends here without moving the caret. FButtonPressed tracks the press, and FButtonDown
    // tracks its sunken look.
    if (ButtonRect().Contains({x, y})) {
        FButtonPressed = FButtonEnabled;
        FButtonDown = FButtonPressed;
        Invalidate();
        return;
    }
    // A press in the text starts a drag selection; Shift extends the existing selection instead of
    // collapsing it.
    FSelecting = true;
    FEditor.MoveCaret(PositionAt(x), (shift & ssShift) != 0);
    EditorChanged();
}

void TAHMFolderLookup::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    // While the button is held, only its sunken look follows the pointer, and it repaints only
    // when that look changes.
    if (FButtonPressed) {
        const bool down = ButtonRect().Contains({x, y});
        if (down != FButtonDown) {
            FButtonDown = down;
            Invalidate();
        }
        return;
    }
    // Dragging needs both a press that began in the text and the left button still down.
    if (FSelecting && (shift & ssLeft)) {
        FEditor.MoveCaret(PositionAt(x), true);
        EditorChanged();
    }
}

void TAHMFolderLookup::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseUp(button, shift, x, y);
    if (button != TMouseButton::mbLeft) return;
    FSelecting = false;
    if (!FButtonPressed) return;
    const bool click = ButtonRect().Contains({x, y});
    // Both flags are cleared before Browse runs, so a press released outside the button only
    // restores its look.
    FButtonPressed = FButtonDown = false;
    Invalidate();
    if (click) Browse();
}

void TAHMFolderLookup::DoEnter() {
    TCustomControl::DoEnter();
    // Paint draws the highlight and the caret only while focused, so a focus change needs a
    // repaint.
    Invalidate();
}

void TAHMFolderLookup::DoExit() {
    TCustomControl::DoExit();
    Invalidate();
}

void TAHMFolderLookup::Paint() {
    TCanvas& canvas = Canvas();
    DrawSunkenBorder(canvas, ClientRect());
    const TRect edit = EditRect();
    canvas.Brush().Style = TBrushStyle::bsSolid;
    canvas.Brush().Color = Enabled() ? Color() : clBtnFace;
    canvas.FillRect(edit);
    {
        TCanvasStateSaver saver(canvas);
        // Clipping to the edit area keeps scrolled text and the caret off the border and the
        // button.
        canvas.IntersectClipRect(edit);
        canvas.SetFont(Font());
        const int lineHeight = canvas.TextHeight(Text());
        // The line is centred vertically: with an edit height of 17 and a line height of 13, top =
        // edit.Top + 2.
        const int top = edit.Top + (edit.Height() - lineHeight) / 2;
        const int x0 = TextX(0);
        // The highlight is filled before the text, so the text is drawn over it.
        if (Focused() && SelLength() > 0) {
            canvas.Brush().Color = clHighlight;
            canvas.FillRect({TextX(SelStart()), top, TextX(SelStart() + SelLength()), top + lineHeight});
        }
        TFont font = Font();
        if (!Enabled()) font.Color = clGrayText;
        canvas.SetFont(font);
        canvas.TextOut(x0, top, Text());
        if (Focused() && SelLength() > 0) {
            // The selected part again, in the highlight's text colour and clipped to the highlight.
            TCanvasStateSaver selection(canvas);
            canvas.IntersectClipRect(
                {TextX(SelStart()), top, TextX(SelStart() + SelLength()), top + lineHeight});
            font.Color = clHighlightText;
            canvas.SetFont(font);
            // The text is drawn at the same x0 and top as the first pass, so both colourings line
            // up pixel for pixel.
            canvas.TextOut(x0, top, Text());
        }
        if (Focused()) {
            // The caret is a one-pixel bar in the font colour, drawn whether or not a selection
            // exists.
            canvas.Brush().Color = Font().Color;
            const int x = TextX(CaretPos());
            canvas.FillRect({x, top, x + 1, top + lineHeight});
        }
    }
    // The button is drawn after the saver has restored the clip, because it lies outside the edit
    // area.
    PaintButton(canvas);
}

void TAHMFolderLookup::PaintButton(TCanvas& canvas) {
    const TRect button = ButtonRect();
    if (button.IsEmpty()) return;
    canvas.Brush().Style = TBrushStyle::bsSolid;
    canvas.Brush().Color = clBtnFace;
    canvas.FillRect(button);
    // A pressed button gets a flat shadow edge instead of the raised border.
    if (FButtonDown)
        DrawEdge(canvas, button, clBtnShadow, clBtnShadow);
    else
        DrawRaisedBorder(canvas, button);
    const int shift = FButtonDown ? 1 : 0;
    const bool enabled = FButtonEnabled && Enabled();
    if (!FGlyph.Empty()) {
        // A glyph at least twice as wide as it is high holds two images side by side; a 32x16
        // glyph gives two 16x16 images. Image 1 is used when the button or the control is
        // disabled. A narrower glyph is one image used in both states.
        const int count = FGlyph.Bitmap()->Width() >= 2 * FGlyph.Bitmap()->Height() ? 2 : 1;
        const int width = FGlyph.Bitmap()->Width() / count, height = FGlyph.Bitmap()->Height();
        const int x = button.Left + (button.Width() - width) / 2 + shift;
        const int y = button.Top + (button.Height() - height) / 2 + shift;
        TCanvasStateSaver saver(canvas);
        canvas.IntersectClipRect(button);
        FGlyph.DrawImage(canvas, x, y, enabled || count == 1 ? 0 : 1, count);
        return;
    }
    // Without a glyph, "..." is drawn in the button text colour, or grey when disabled, and is
    // offset by the same one-pixel press shift.
    TFont font = Font();
    font.Color = enabled ? clBtnText : clGrayText;
    canvas.SetFont(font);
    canvas.DrawText("...", OffsetRect(button, shift, shift),
                    DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace toolkit
