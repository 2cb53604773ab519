/*
 * Edits one line of UTF-8 text at the byte level, with caret and anchor moved only onto bytes that
 * start a character. Two helpers tell lead bytes from continuation bytes, and the position, cut
 * and key methods rely on them. KeyDown turns editing keys into MoveCaret and ReplaceSelection
 * calls and hands clipboard keys back as requests. KeyPress gathers a multi-byte character in
 * FTyped and inserts it only once it is whole. ReplaceSelection is where typed and pasted text
 * enters, and it applies the length limit through CutAt.
 */
#include "toolkit/widgets/LineEditor.h"

#include "toolkit/base/WinControl.h"

namespace toolkit {
namespace {

bool IsContinuation(char c) {
    // Continuation bytes have the pattern 10xxxxxx, so only the top two bits are kept and
    // compared: 0xA9 & 0xC0 gives 0x80, a continuation, while 0xC3 & 0xC0 gives 0xC0, a lead byte.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// How many bytes the UTF-8 sequence that starts with `lead` has; 0 for a byte no sequence starts
// with.
std::size_t SequenceLength(char lead) {
    const auto byte = static_cast<unsigned char>(lead);
    if (byte < 0x80) return 1;
    if (byte >= 0xC2 && byte <= 0xDF) return 2;
    if (byte >= 0xE0 && byte <= 0xEF) return 3;
    if (byte >= 0xF0 && byte <= 0xF4) return 4;
    return 0;
}

} // namespace

std::string OneLine(const std::string& text) {
    std::string line;
    for (const char c : text) {
        // Each line break or tab becomes one blank, so "a\r\nb" gives "a", two blanks and "b".
        // Other bytes below 32 and 127 are dropped, while bytes from 128 up pass unchanged, so
        // UTF-8 sequences survive.
        if (c == '\r' || c == '\n' || c == '\t')
            line += ' ';
        else if (static_cast<unsigned char>(c) >= 32 && c != 127)
            line += c;
    }
    return line;
}

std::string TLineEditor::CutAt(std::string text, std::size_t length) {
    if (text.size() <= length) return text;
    while (length > 0 && IsContinuation(text[length])) --length;
    text.resize(length);
    return text;
}

void TLineEditor::SetText(const std::string& text) {
    FText = text;
    const int size = static_cast<int>(FText.size());
    // Clamps caret and anchor to the new size but does not move them to a character boundary, so
    // the text passed in decides whether they stay on one.
    FCaret = std::min(FCaret, size);
    FAnchor = std::min(FAnchor, size);
}

int TLineEditor::NextPosition(int position) const {
    const int size = static_cast<int>(FText.size());
    if (position >= size) return size;
    // Steps past the byte at position, then past every continuation byte after it, and lands on
    // the next lead byte or at the end.
    ++position;
    while (position < size && IsContinuation(FText[static_cast<std::size_t>(position)])) ++position;
    return position;
}

int TLineEditor::PreviousPosition(int position) const {
    if (position <= 0) return 0;
    --position;
    while (position > 0 && IsContinuation(FText[static_cast<std::size_t>(position)])) --position;
    return position;
}

std::string TLineEditor::SelText() const {
    return FText.substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelLength()));
}

void TLineEditor::MoveCaret(int position, bool extend) {
    FCaret = std::clamp(position, 0, static_cast<int>(FText.size()));
    if (!extend) FAnchor = FCaret;
}

void TLineEditor::SelectAll() {
    FAnchor = 0;
    FCaret = static_cast<int>(FText.size());
}

void TLineEditor::ReplaceSelection(const std::string& text) {
    const std::size_t start = static_cast<std::size_t>(SelStart());
    const std::size_t length = static_cast<std::size_t>(SelLength());
    // The room left is the limit minus the bytes kept outside the selection. With a limit of 10, 8
    // bytes of text and 3 selected, at most 5 bytes are inserted, cut back to a whole character.
    const std::string inserted = CutAt(text, FMaxLength - (FText.size() - length));
    FText = FText.substr(0, start) + inserted + FText.substr(start + length);
    // Collapses the selection so that both caret and anchor sit just after the inserted text.
    FCaret = FAnchor = static_cast<int>(start + inserted.size());
}

TLineEditor::TClipboardRequest TLineEditor::KeyDown(unsigned key, TShiftState shift) {
    const bool extend = (shift & ssShift) != 0;
    const bool ctrl = (shift & ssCtrl) != 0;
    switch (key) {
    case VK_LEFT:
        // With a selection and no Shift, Left collapses to the selection's start instead of moving
        // a character; otherwise the caret steps back one whole character.
        MoveCaret(!extend && SelLength() ? SelStart() : PreviousPosition(FCaret), extend);
        break;
    case VK_RIGHT:
        MoveCaret(!extend && SelLength() ? SelStart() + SelLength() : NextPosition(FCaret), extend);
        break;
    case VK_HOME:
        MoveCaret(0, extend);
        break;
    case VK_END:
        MoveCaret(static_cast<int>(FText.size()), extend);
        break;
    case VK_BACK:
        // With nothing selected, the anchor is moved one character back so that
        // ReplaceSelection("") deletes that character. At position 0 the selection stays empty and
        // nothing is removed.
        if (SelLength() == 0) FAnchor = PreviousPosition(FCaret);
        ReplaceSelection("");
        break;
    case VK_DELETE:
        // Shift+Delete only asks for a cut and leaves the text alone here.
        if (extend) return TClipboardRequest::Cut;
        if (SelLength() == 0) FAnchor = NextPosition(FCaret);
        ReplaceSelection("");
        break;
    case VK_INSERT:
        // Ctrl+Insert copies, Shift+Insert pastes.
        if (ctrl) return TClipboardRequest::Copy;
        if (extend) return TClipboardRequest::Paste;
        break;
    case 'A':
        if (ctrl) SelectAll();
        break;
    case 'C':
        if (ctrl) return TClipboardRequest::Copy;
        break;
    case 'X':
        if (ctrl) return TClipboardRequest::Cut;
        break;
    case 'V':
        if (ctrl) return TClipboardRequest::Paste;
        break;
    default:
        break;
    }
    return TClipboardRequest::None;
}

void TLineEditor::KeyPress(char key) {
    // A continuation byte counts only after a lead byte has started FTyped; a stray one is
    // dropped.
    if (IsContinuation(key)) {
        if (FTyped.empty()) return;
        FTyped += key;
        // Waits until the byte count reaches the length the lead byte announces. After lead byte
        // 0xE2, three bytes are needed, so the third call inserts the character.
        if (FTyped.size() < SequenceLength(FTyped[0])) return;
        const std::string character = std::move(FTyped);
        // Cleared after the move so the next character starts from an empty buffer whatever the
        // moved-from string holds.
        FTyped.clear();
        ReplaceSelection(character);
        return;
    }
    // Any byte that is not a continuation ends a pending sequence, and its partial bytes are lost.
    FTyped.clear();
    if (static_cast<unsigned char>(key) < 32 || key == 127) return;
    // Lead bytes for which SequenceLength gives 0, such as 0xC0, match neither branch and are
    // ignored.
    if (SequenceLength(key) == 1)
        ReplaceSelection(std::string(1, key));
    else if (SequenceLength(key) > 1)
        FTyped = key;
}

} // namespace toolkit
