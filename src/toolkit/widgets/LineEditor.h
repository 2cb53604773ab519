#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "toolkit/classes/Event.h"

namespace toolkit {

// Text that fits on one line: line breaks and tabs become blanks, other control characters go.
std::string OneLine(const std::string& text);

// The editing of one line of UTF-8 text, apart from any control: the text, a caret and a selection
// anchor (byte offsets kept on character boundaries), what the editing keys do to them, and a
// length limit that never cuts a character in two. The clipboard is the control's: KeyDown says
// when a key asks for it.
class TLineEditor {
public:
    enum class TClipboardRequest { None, Copy, Cut, Paste };

    explicit TLineEditor(std::size_t maxLength) : FMaxLength(maxLength) {}

    const std::string& Text() const { return FText; }
    // Takes text as it is (callers pass it through OneLine and the limit); keeps caret and anchor.
    void SetText(const std::string& text);
    // Cuts text to the limit at a character boundary.
    std::string Fit(std::string text) const { return CutAt(std::move(text), FMaxLength); }

    int Caret() const { return FCaret; }
    int SelStart() const { return std::min(FCaret, FAnchor); }
    int SelLength() const { return std::abs(FCaret - FAnchor); }
    std::string SelText() const;

    void MoveCaret(int position, bool extend);
    void SelectAll();
    // Puts text in place of the selection, as much of it as the limit leaves room for; the caret
    // goes after it.
    void ReplaceSelection(const std::string& text);

    // The editing keys: caret moves (Shift extends the selection), Backspace and Delete, Ctrl+A.
    // The clipboard keys only say what they ask for.
    TClipboardRequest KeyDown(unsigned key, TShiftState shift);
    // A typed character replaces the selection; control characters are ignored. A character
    // beyond ASCII comes as the bytes of its UTF-8 sequence, one call each: it goes in once whole,
    // and the bytes of a broken sequence are dropped.
    void KeyPress(char key);

    int NextPosition(int position) const;
    int PreviousPosition(int position) const;

private:
    static std::string CutAt(std::string text, std::size_t length);

    std::size_t FMaxLength;
    std::string FText;
    int FCaret = 0;
    int FAnchor = 0;
    // The bytes of a typed character received so far.
    std::string FTyped;
};

} // namespace toolkit
