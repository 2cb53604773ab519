/*
 * Drives the folder lookup control on a headless 300x60 form and checks what it ends up holding:
 * its text, caret, selection, the clipboard and the folders the picker was asked to open at. Each
 * test sends synthetic keys, typed text, mouse moves or clicks to the form, and the focused lookup
 * takes them. Play turns a short list of steps into key presses or typing and pumps the message
 * loop once at the end, so every check sees all of the input already handled. The browse tests
 * stage answers in Dialogs->Folders and read Dialogs->FolderRequests back.
 */
#include <filesystem>

#include "WidgetFixture.h"
#include "toolkit/widgets/AHMFolderLookup.h"

namespace toolkit::testing {
namespace {

class FolderLookupTest : public WidgetTest {
protected:
    // The lookup sits at (10,10) on the form, so form coordinates in the tests add 10 to the
    // control's own rectangles. Focus is set only after the form is shown, so keys sent to the
    // form reach the lookup.
    void SetUp() override {
        Form = &MakeForm(300, 60);
        Lookup = new TAHMFolderLookup(Form);
        Lookup->SetBounds(10, 10, 232, 21);
        Lookup->SetParent(Form);
        Form->Show();
        Lookup->SetFocus();
    }

    // Key steps: "k:<code>[+shift|+ctrl]" presses a key, anything else is typed.
    void Play(const std::vector<std::string>& steps) {
        for (const std::string& step : steps) {
            // rfind at position 0 tests only for the prefix. For "k:65+ctrl", plus is 4, substr(2,
            // 2) is "65", and the part after the plus chooses the modifier. With no plus, plus - 2
            // wraps to a huge count, so substr takes the rest of the string.
            if (step.rfind("k:", 0) == 0) {
                const auto plus = step.find('+');
                const unsigned key = static_cast<unsigned>(std::stoi(step.substr(2, plus - 2)));
                TShiftState shift = 0;
                // Any modifier word other than "shift" is taken as ctrl.
                if (plus != std::string::npos) shift = step.substr(plus + 1) == "shift" ? ssShift : ssCtrl;
                Headless->KeyDown(*Form, key, shift);
            } else {
                Headless->Type(*Form, step);
            }
        }
        App->ProcessMessages();
    }

    // Key('A', "ctrl") gives "k:65+ctrl", and with no modifier the step is just "k:<code>".
    static std::string Key(unsigned key, const std::string& modifier = "") {
        return "k:" + std::to_string(key) + (modifier.empty() ? "" : "+" + modifier);
    }

    TForm* Form = nullptr;
    TAHMFolderLookup* Lookup = nullptr;
};

TEST_F(FolderLookupTest, EditingKeys) {
    struct Case {
        std::string start;
        std::vector<std::string> steps;
        std::string text;
        int caret, selLength;
    };
    // Edge cases covered: a control byte typed inside text is dropped, backspace at the start and
    // delete at the end change nothing, Ctrl+A then typing replaces everything, a plain left arrow
    // collapses a selection, and the caret counts bytes, so moving left over "é" moves two bytes
    // at once.
    const std::vector<Case> cases{
        {"", {"abc"}, "abc", 3, 0},
        {"", {"abc", Key(VK_LEFT), Key(VK_BACK)}, "ac", 1, 0},
        {"", {"abc", Key(VK_HOME), Key(VK_DELETE)}, "bc", 0, 0},
        {"", {"abc", Key(VK_HOME), "x"}, "xabc", 1, 0},
        {"", {"abcd", Key(VK_LEFT), Key(VK_LEFT, "shift"), Key(VK_LEFT, "shift")}, "abcd", 1, 2},
        {"", {"abcd", Key(VK_HOME), Key(VK_END, "shift"), "z"}, "z", 1, 0},
        {"/home/games", {Key('A', "ctrl"), "/opt"}, "/opt", 4, 0},
        {"", {"ab", Key(VK_BACK), Key(VK_BACK), Key(VK_BACK)}, "", 0, 0},
        {"", {"ab", Key(VK_DELETE)}, "ab", 2, 0},
        {"",
         {"a\x01"
          "b"},
         "ab",
         2,
         0},
        {"", {"abc", Key(VK_LEFT, "shift"), Key(VK_LEFT)}, "abc", 2, 0},
        {"", {"h\xC3\xA9", Key(VK_LEFT), Key(VK_BACK)}, "\xC3\xA9", 0, 0},
    };
    for (const Case& c : cases) {
        Lookup->SetText(c.start);
        // Selecting all and then pressing End collapses the selection, so each case starts with
        // the caret after its start text.
        Lookup->SelectAll();
        Headless->KeyDown(*Form, VK_END);
        Play(c.steps);
        EXPECT_EQ(Lookup->Text(), c.text) << c.steps[0];
        EXPECT_EQ(Lookup->CaretPos(), c.caret) << c.text;
        EXPECT_EQ(Lookup->SelLength(), c.selLength) << c.text;
    }
}

TEST_F(FolderLookupTest, ClipboardCopyCutAndPaste) {
    Lookup->SetText("/games/kelvaron");
    // Two shift+left presses from the end select "on", Ctrl+C copies it, and Ctrl+V pastes it at
    // the front after Home.
    Play({Key(VK_END), Key(VK_LEFT, "shift"), Key(VK_LEFT, "shift"), Key('C', "ctrl"), Key(VK_HOME),
          Key('V', "ctrl")});
    EXPECT_EQ(App->Backend().ClipboardText(), "on");
    EXPECT_EQ(Lookup->Text(), "on/games/kelvaron");
    Play({Key('A', "ctrl"), Key('X', "ctrl")});
    EXPECT_EQ(Lookup->Text(), "");
    EXPECT_EQ(App->Backend().ClipboardText(), "on/games/kelvaron");
    // A CR LF pair is two characters, and each becomes a blank, which gives the two spaces in the
    // expected text.
    App->Backend().SetClipboardText("two\r\nlines");
    Play({Key(VK_INSERT, "shift")});
    EXPECT_EQ(Lookup->Text(), "two  lines") << "a pasted line break becomes a blank";
}

TEST_F(FolderLookupTest, MouseSetsTheCaretAndDragSelects) {
    Lookup->SetText("abcdef");
    // Form row 20 is ten pixels down into the control. The press lands at the edit area's left
    // edge, and the drag with ssLeft held ends 2 pixels short of its right edge, which takes in
    // all six characters.
    const int y = 10 + 10;
    const TRect edit = Lookup->EditRect();
    Headless->MouseMove(*Form, {10 + edit.Left, y});
    Headless->MouseDown(*Form, {10 + edit.Left, y});
    Headless->MouseMove(*Form, {10 + edit.Right - 2, y}, ssLeft);
    Headless->MouseUp(*Form, {10 + edit.Right - 2, y});
    App->ProcessMessages();
    EXPECT_EQ(Lookup->SelStart(), 0);
    EXPECT_EQ(Lookup->SelLength(), 6);
}

TEST_F(FolderLookupTest, TextIsOneLineAndCapped) {
    Lookup->SetText("a\r\nb");
    EXPECT_EQ(Lookup->Text(), "a  b");
    // Text set from code is cut to MaxTextLength, and a key typed at the cap adds nothing.
    Lookup->SetText(std::string(TAHMFolderLookup::MaxTextLength + 50, 'x'));
    EXPECT_EQ(Lookup->Text().size(), static_cast<std::size_t>(TAHMFolderLookup::MaxTextLength));
    Play({"y"});
    EXPECT_EQ(Lookup->Text().size(), static_cast<std::size_t>(TAHMFolderLookup::MaxTextLength));
}

TEST_F(FolderLookupTest, BrowseButtonOpensThePickerAtAnExistingFolderAndTakesThePick) {
    const std::string existing = std::filesystem::temp_directory_path().string();
    const TRect button = Lookup->ButtonRect();
    // ButtonRect is relative to the control. Clicking 3 pixels inside it, with the control's
    // 10-pixel offset added, keeps the click off the button's edge.
    const TPoint click{10 + button.Left + 3, 10 + button.Top + 3};

    Lookup->SetText(existing);
    // The one staged answer is used up by the first click, so the second picker has nothing to
    // return and counts as cancelled.
    Dialogs->Folders.push_back("/picked/folder");
    Headless->Click(*Form, click);
    App->ProcessMessages();
    Lookup->SetText("/no/such/folder/here");
    Headless->Click(*Form, click);
    App->ProcessMessages();

    // An existing folder is passed to the picker as its start, and a missing one is passed as an
    // empty string.
    EXPECT_EQ(Dialogs->FolderRequests, (std::vector<std::string>{existing, ""}));
    EXPECT_EQ(Lookup->Text(), "/no/such/folder/here") << "a cancelled picker leaves the text";
    Lookup->SetButtonEnabled(false);
    Headless->Click(*Form, click);
    App->ProcessMessages();
    EXPECT_EQ(Dialogs->FolderRequests.size(), 2u) << "a disabled button opens nothing";
}

TEST_F(FolderLookupTest, PickedFolderReplacesTheText) {
    Lookup->SetText("C:\\Games");
    Dialogs->Folders.push_back("/home/player/Games");
    // Browse is called directly, with no click, and the picked folder replaces the whole text
    // whatever its form.
    Lookup->Browse();
    EXPECT_EQ(Lookup->Text(), "/home/player/Games");
}

} // namespace
} // namespace toolkit::testing
