#include "toolkit/widgets/AHMFolderLookup.h"

#include <algorithm>

#include "toolkit/base/Application.h"
#include "toolkit/base/PropertyTable.h"
#include "toolkit/platform/Files.h"
#include "toolkit/widgets/Bevel.h"

namespace toolkit {
namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

int NextPosition(const std::string& text, int position) {
    if (position >= static_cast<int>(text.size())) return static_cast<int>(text.size());
    ++position;
    while (position < static_cast<int>(text.size()) && IsContinuation(text[static_cast<std::size_t>(position)]))
        ++position;
    return position;
}

int PreviousPosition(const std::string& text, int position) {
    if (position <= 0) return 0;
    --position;
    while (position > 0 && IsContinuation(text[static_cast<std::size_t>(position)])) --position;
    return position;
}

// Text that fits on one line: line breaks become blanks and control characters go.
std::string OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        if (c == '\r' || c == '\n' || c == '\t')
            line += ' ';
        else if (static_cast<unsigned char>(c) >= 32 && c != 127)
            line += c;
    }
    return line;
}

} // namespace

TAHMFolderLookup::TAHMFolderLookup(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 145, 21);
    SetColor(clWindow);
    SetTabStop(true);
    SetControlStyle(ControlStyle() & ~csDoubleClicks);
    FGlyph.OnChange = [this] { Invalidate(); };
}

const TClassInfo& TAHMFolderLookup::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i("TAHMFolderLookup", &TCustomControl::StaticClassInfo(),
                     [](TComponent* owner) { return new TAHMFolderLookup(owner); });
        TPropertyTable<TAHMFolderLookup>(i)
            .Boolean("AutoSize", &TAHMFolderLookup::AutoSize, &TAHMFolderLookup::SetAutoSize, true)
            .Boolean("ButtonEnabled", &TAHMFolderLookup::ButtonEnabled, &TAHMFolderLookup::SetButtonEnabled, true)
            .String("ButtonHint", &TAHMFolderLookup::ButtonHint, &TAHMFolderLookup::SetButtonHint, std::string())
            .Boolean("ButtonVisible", &TAHMFolderLookup::ButtonVisible, &TAHMFolderLookup::SetButtonVisible, true)
            .Object("Glyph", &TAHMFolderLookup::GlyphObject)
            .Set("LookupFlags", {"FileSystemDirsOnly", "StatusText", "DisplayPath", "EditBox"},
                 &TAHMFolderLookup::LookupFlags, &TAHMFolderLookup::SetLookupFlags, lfFileSystemDirsOnly)
            .Enum<TAHMLookupRoot>("LookupRoot", {"csidlDesktop", "csidlMyComputer", "csidlPersonal", "csidlNetwork"},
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
    std::string line = OneLine(text);
    if (line.size() > static_cast<std::size_t>(MaxTextLength)) {
        int cut = MaxTextLength;
        while (cut > 0 && IsContinuation(line[static_cast<std::size_t>(cut)])) --cut;
        line.resize(static_cast<std::size_t>(cut));
    }
    TCustomControl::SetText(line);
}

void TAHMFolderLookup::TextChanged() {
    const int size = static_cast<int>(Text().size());
    FCaret = std::min(FCaret, size);
    FAnchor = std::min(FAnchor, size);
    ScrollToCaret();
    TCustomControl::TextChanged();
    OnChange(this);
}

void TAHMFolderLookup::SetButtonVisible(bool visible) {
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
    const int inner = std::max(0, Height() - 2 * BorderWidth);
    const int right = std::max(BorderWidth, Width() - BorderWidth);
    return {std::max(BorderWidth, right - inner), BorderWidth, right, BorderWidth + inner};
}

TRect TAHMFolderLookup::EditRect() const {
    const TRect button = ButtonRect();
    const int right = button.IsEmpty() ? Width() - BorderWidth : button.Left;
    return {BorderWidth, BorderWidth, std::max(BorderWidth, right), std::max(BorderWidth, Height() - BorderWidth)};
}

std::string TAHMFolderLookup::SelText() const {
    return Text().substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelLength()));
}

void TAHMFolderLookup::SelectAll() {
    FAnchor = 0;
    FCaret = static_cast<int>(Text().size());
    ScrollToCaret();
    Invalidate();
}

void TAHMFolderLookup::CopyToClipboard() const {
    if (Application && SelLength() > 0) Application->Backend().SetClipboardText(SelText());
}

void TAHMFolderLookup::CutToClipboard() {
    if (SelLength() == 0) return;
    CopyToClipboard();
    ReplaceSelection("");
}

void TAHMFolderLookup::PasteFromClipboard() {
    if (Application) ReplaceSelection(OneLine(Application->Backend().ClipboardText()));
}

void TAHMFolderLookup::ReplaceSelection(const std::string& text) {
    const std::string& old = Text();
    const std::size_t start = static_cast<std::size_t>(SelStart());
    std::string inserted = text;
    const std::size_t room = static_cast<std::size_t>(MaxTextLength) - (old.size() - static_cast<std::size_t>(SelLength()));
    if (inserted.size() > room) {
        std::size_t cut = room;
        while (cut > 0 && IsContinuation(inserted[cut])) --cut;
        inserted.resize(cut);
    }
    const std::string updated = old.substr(0, start) + inserted + old.substr(start + static_cast<std::size_t>(SelLength()));
    FCaret = FAnchor = static_cast<int>(start + inserted.size());
    if (updated == old) {
        ScrollToCaret();
        Invalidate();
        return;
    }
    TCustomControl::SetText(updated);
}

void TAHMFolderLookup::MoveCaret(int position, bool extend) {
    FCaret = std::clamp(position, 0, static_cast<int>(Text().size()));
    if (!extend) FAnchor = FCaret;
    ScrollToCaret();
    Invalidate();
}

int TAHMFolderLookup::TextX(int position) const {
    TCanvas measure;
    measure.SetFont(Font());
    return EditRect().Left + TextMargin - FScroll +
           measure.TextWidth(std::string_view(Text()).substr(0, static_cast<std::size_t>(position)));
}

int TAHMFolderLookup::PositionAt(int x) const {
    // The character boundary nearest to x.
    int best = 0, bestDistance = std::abs(TextX(0) - x);
    for (int p = NextPosition(Text(), 0); p > best; best = p, p = NextPosition(Text(), p)) {
        const int distance = std::abs(TextX(p) - x);
        if (distance >= bestDistance) return best;
        bestDistance = distance;
    }
    return best;
}

void TAHMFolderLookup::ScrollToCaret() {
    const TRect edit = EditRect();
    const int visible = std::max(1, edit.Width() - 2 * TextMargin);
    TCanvas measure;
    measure.SetFont(Font());
    const int caret = measure.TextWidth(std::string_view(Text()).substr(0, static_cast<std::size_t>(FCaret)));
    if (caret - FScroll > visible) FScroll = caret - visible;
    if (caret < FScroll) FScroll = caret;
    // No blank beyond the text's end while the text could fill the field.
    const int total = measure.TextWidth(Text());
    FScroll = std::clamp(FScroll, 0, std::max(0, total - visible));
    if (caret - FScroll > visible) FScroll = caret - visible;
}

void TAHMFolderLookup::Browse() {
    if (!Application || !FButtonEnabled) return;
    const std::string start = platform::DirectoryExists(Text()) ? Text() : std::string();
    if (auto folder = Application->Dialogs().BrowseForFolder(start)) {
        SetText(*folder);
        SelectAll();
    }
}

void TAHMFolderLookup::KeyDown(unsigned& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    const bool extend = (shift & ssShift) != 0;
    const bool ctrl = (shift & ssCtrl) != 0;
    switch (key) {
    case VK_LEFT: MoveCaret(!extend && SelLength() ? SelStart() : PreviousPosition(Text(), FCaret), extend); break;
    case VK_RIGHT:
        MoveCaret(!extend && SelLength() ? SelStart() + SelLength() : NextPosition(Text(), FCaret), extend);
        break;
    case VK_HOME: MoveCaret(0, extend); break;
    case VK_END: MoveCaret(static_cast<int>(Text().size()), extend); break;
    case VK_BACK:
        if (SelLength() == 0) FAnchor = PreviousPosition(Text(), FCaret);
        ReplaceSelection("");
        break;
    case VK_DELETE:
        if (extend) {
            CutToClipboard();
            break;
        }
        if (SelLength() == 0) FAnchor = NextPosition(Text(), FCaret);
        ReplaceSelection("");
        break;
    case VK_INSERT:
        if (ctrl) CopyToClipboard();
        if (extend) PasteFromClipboard();
        break;
    case 'A':
        if (ctrl) SelectAll();
        break;
    case 'C':
        if (ctrl) CopyToClipboard();
        break;
    case 'X':
        if (ctrl) CutToClipboard();
        break;
    case 'V':
        if (ctrl) PasteFromClipboard();
        break;
    default: break;
    }
}

void TAHMFolderLookup::KeyPress(char& key) {
    TCustomControl::KeyPress(key);
    if (static_cast<unsigned char>(key) < 32 || key == 127) return;
    ReplaceSelection(std::string(1, key));
}

void TAHMFolderLookup::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != TMouseButton::mbLeft) return;
    if (ButtonRect().Contains({x, y})) {
        FButtonPressed = FButtonEnabled;
        FButtonDown = FButtonPressed;
        Invalidate();
        return;
    }
    if (!Focused()) SetFocus();
    FSelecting = true;
    MoveCaret(PositionAt(x), (shift & ssShift) != 0);
}

void TAHMFolderLookup::MouseMove(TShiftState shift, int x, int y) {
    TCustomControl::MouseMove(shift, x, y);
    if (FButtonPressed) {
        const bool down = ButtonRect().Contains({x, y});
        if (down != FButtonDown) {
            FButtonDown = down;
            Invalidate();
        }
        return;
    }
    if (FSelecting && (shift & ssLeft)) MoveCaret(PositionAt(x), true);
}

void TAHMFolderLookup::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseUp(button, shift, x, y);
    if (button != TMouseButton::mbLeft) return;
    FSelecting = false;
    if (!FButtonPressed) return;
    const bool click = ButtonRect().Contains({x, y});
    FButtonPressed = FButtonDown = false;
    Invalidate();
    if (click) Browse();
}

void TAHMFolderLookup::DoEnter() {
    TCustomControl::DoEnter();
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
        canvas.IntersectClipRect(edit);
        canvas.SetFont(Font());
        const int lineHeight = canvas.TextHeight(Text());
        const int top = edit.Top + (edit.Height() - lineHeight) / 2;
        const int x0 = TextX(0);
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
            canvas.IntersectClipRect({TextX(SelStart()), top, TextX(SelStart() + SelLength()), top + lineHeight});
            font.Color = clHighlightText;
            canvas.SetFont(font);
            canvas.TextOut(x0, top, Text());
        }
        if (Focused()) {
            canvas.Brush().Color = Font().Color;
            const int x = TextX(FCaret);
            canvas.FillRect({x, top, x + 1, top + lineHeight});
        }
    }
    PaintButton(canvas);
}

void TAHMFolderLookup::PaintButton(TCanvas& canvas) {
    const TRect button = ButtonRect();
    if (button.IsEmpty()) return;
    canvas.Brush().Style = TBrushStyle::bsSolid;
    canvas.Brush().Color = clBtnFace;
    canvas.FillRect(button);
    if (FButtonDown)
        DrawEdge(canvas, button, clBtnShadow, clBtnShadow);
    else
        DrawRaisedBorder(canvas, button);
    const int shift = FButtonDown ? 1 : 0;
    const bool enabled = FButtonEnabled && Enabled();
    if (!FGlyph.Empty()) {
        const int count = FGlyph.Bitmap()->Width() >= 2 * FGlyph.Bitmap()->Height() ? 2 : 1;
        const int width = FGlyph.Bitmap()->Width() / count, height = FGlyph.Bitmap()->Height();
        const int x = button.Left + (button.Width() - width) / 2 + shift;
        const int y = button.Top + (button.Height() - height) / 2 + shift;
        TCanvasStateSaver saver(canvas);
        canvas.IntersectClipRect(button);
        FGlyph.DrawImage(canvas, x, y, enabled || count == 1 ? 0 : 1, count);
        return;
    }
    TFont font = Font();
    font.Color = enabled ? clBtnText : clGrayText;
    canvas.SetFont(font);
    canvas.DrawText("...", OffsetRect(button, shift, shift), DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

} // namespace toolkit
