#include <gtest/gtest.h>

#include "toolkit/base/WinControl.h"
#include "toolkit/widgets/LineEditor.h"

namespace toolkit::testing {
namespace {

// "é" and "€" take two and three bytes: no edit may leave half of one.
const std::string E = "\xC3\xA9", Euro = "\xE2\x82\xAC";

TEST(LineEditor, TheLimitNeverCutsACharacter) {
    struct Case {
        std::string start, inserted, text;
    };
    const std::vector<Case> cases{
        {"abcd", "e", "abcde"},          // fits exactly
        {"abcd", "ef", "abcde"},         // cut to the room left
        {"abc", E + E, "abc" + E},       // two bytes of room: one whole é
        {"abcd", E, "abcd"},             // one byte of room: no half é
        {"ab", Euro + "x", "ab" + Euro}, // three bytes of room: the whole €
        {"abc", Euro, "abc"},
    };
    for (const Case& c : cases) {
        TLineEditor editor(5);
        editor.SetText(c.start);
        editor.MoveCaret(static_cast<int>(c.start.size()), false);
        editor.ReplaceSelection(c.inserted);
        EXPECT_EQ(editor.Text(), c.text) << c.start << " + " << c.inserted;
        EXPECT_EQ(editor.Caret(), static_cast<int>(c.text.size()));
    }
    EXPECT_EQ(TLineEditor(4).Fit("ab" + E + "c"), "ab" + E);
    EXPECT_EQ(TLineEditor(3).Fit("ab" + E), "ab");
}

TEST(LineEditor, KeysStepOverWholeCharactersAndLeaveTheClipboardToTheControl) {
    TLineEditor editor(100);
    editor.SetText("a" + Euro + E);
    editor.MoveCaret(6, false);
    editor.KeyDown(VK_LEFT, 0);
    EXPECT_EQ(editor.Caret(), 4);
    editor.KeyDown(VK_LEFT, ssShift);
    EXPECT_EQ(editor.SelText(), Euro);
    EXPECT_EQ(editor.KeyDown('C', ssCtrl), TLineEditor::TClipboardRequest::Copy);
    EXPECT_EQ(editor.KeyDown(VK_DELETE, ssShift), TLineEditor::TClipboardRequest::Cut);
    EXPECT_EQ(editor.KeyDown(VK_INSERT, ssShift), TLineEditor::TClipboardRequest::Paste);
    EXPECT_EQ(editor.Text(), "a" + Euro + E) << "a clipboard key changes nothing by itself";
    editor.KeyDown(VK_BACK, 0);
    EXPECT_EQ(editor.Text(), "a" + E);
    editor.KeyDown(VK_DELETE, 0);
    EXPECT_EQ(editor.Text(), "a");
}

// Typed text arrives byte by byte; a character goes in only once all its bytes are there, so the
// limit takes or leaves it whole, and a broken sequence leaves nothing behind.
TEST(LineEditor, TypedBytesGoInAsWholeCharacters) {
    const std::string Han = "\xE6\x97\xA5", Smile = "\xF0\x9F\x98\x80";
    struct Case {
        std::size_t limit;
        std::string typed, text;
    };
    const std::vector<Case> cases{
        {100, "Spiele/\xC3\x9C" + Han + " " + Smile, "Spiele/\xC3\x9C" + Han + " " + Smile},
        {4, "ab" + Han, "ab"},               // two bytes of room for three
        {5, "ab" + Han + "c", "ab" + Han},   // exactly room for it
        {100, "a\xA9" "b", "ab"},            // a continuation byte with no lead
        {100, "a\xE6\x97" "b", "ab"},        // a lead cut short by the next character
        {100, "a\xC0\x80\xFF" "b", "ab"},     // bytes no sequence starts with
        {100, E + "\x01" + E, E + E},         // a control character between two
    };
    for (const Case& c : cases) {
        TLineEditor editor(c.limit);
        for (const char byte : c.typed) editor.KeyPress(byte);
        EXPECT_EQ(editor.Text(), c.text) << c.typed;
        EXPECT_EQ(editor.Caret(), static_cast<int>(c.text.size())) << c.typed;
    }
}

TEST(LineEditor, OneLineTurnsBreaksIntoBlanksAndDropsControlCharacters) {
    EXPECT_EQ(OneLine("a\r\nb\tc\x01\x7F" + E), "a  b c" + E);
}

} // namespace
} // namespace toolkit::testing
