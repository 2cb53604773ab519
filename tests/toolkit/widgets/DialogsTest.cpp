#include <filesystem>

#include "WidgetFixture.h"
#include "toolkit/base/Timer.h"
#include "toolkit/widgets/DesktopFolderPicker.h"
#include "toolkit/widgets/FolderBrowserForm.h"
#include "toolkit/widgets/MessageBoxForm.h"
#include "toolkit/widgets/WidgetDialogs.h"

namespace toolkit::testing {
namespace {

class DialogsTest : public WidgetTest {
protected:
    void SetUp() override {
        Main = &MakeForm(200, 100);
        Main->Show();
        App->SetDialogs(std::make_unique<TWidgetDialogs>(false));
        Dialogs = nullptr;
        // The ticker counts how often timers fire while a dialog's loop runs.
        Ticker = new TTimer(Main);
        Ticker->SetInterval(50);
        Ticker->OnTimer = TNotifyEvent([this](TObject*) { ++Ticks; });
    }

    // Runs `act` on the dialog once it is up, from a timer inside its nested loop.
    void WhenShown(std::function<void(TForm& dialog)> act) {
        // Fires 200 ms after the call, by which time the dialog is the last form in the
        // application's list.
        auto* answerer = new TTimer(Main);
        answerer->SetInterval(200);
        answerer->OnTimer = TNotifyEvent([this, answerer, act](TObject*) {
            // The timer disables itself first, so the action runs once even though the dialog's
            // loop keeps running timers.
            answerer->SetEnabled(false);
            TForm* dialog = App->Forms().back();
            ShownDialog = dialog;
            // A framebuffer on the dialog counts as proof that it was painted before the action.
            Painted = dialog->Framebuffer() != nullptr;
            act(*dialog);
        });
    }

    TForm* Main = nullptr;
    TTimer* Ticker = nullptr;
    TForm* ShownDialog = nullptr;
    int Ticks = 0;
    bool Painted = false;
};

TEST_F(DialogsTest, MessageBoxKeysGiveTheAnswersAndTimersTickMeanwhile) {
    struct Case {
        unsigned flags, key;
        int answer;
    };
    // Return gives the first button's answer. Escape gives No in a yes/no box and OK in a box
    // whose only button is OK.
    for (const Case c :
         {Case{MB_YESNO | MB_ICONINFORMATION, VK_RETURN, IDYES},
          Case{MB_YESNO | MB_ICONINFORMATION, VK_ESCAPE, IDNO}, Case{MB_OK | MB_ICONERROR, VK_RETURN, IDOK},
          Case{MB_OK | MB_ICONERROR, VK_ESCAPE, IDOK}}) {
        Ticks = 0;
        WhenShown([this, c](TForm& box) { Headless->KeyDown(box, c.key); });
        EXPECT_EQ(App->MessageBox("Directory does not exist.\rDo you want to create it?", "Create Directory?",
                                  c.flags),
                  c.answer);
        EXPECT_TRUE(Painted) << "the box is painted inside its own loop";
        // At 50 ms intervals, the 200 ms answer delay leaves room for about four ticks, and the
        // test asks for three.
        EXPECT_GE(Ticks, 3) << "timers tick while the box is up";
    }
    EXPECT_EQ(App->Forms().size(), 1u) << "the box is gone afterwards";
}

TEST_F(DialogsTest, MessageBoxButtonsAnswerByClickAndTheWindowCloseCancels) {
    WhenShown([this](TForm& box) {
        // Clicking the top-left corner of the button's bounds lands on the button itself.
        Headless->Click(box, box.Component<TControl>("NoButton").BoundsRect().TopLeft());
    });
    EXPECT_EQ(App->MessageBox("Sure?", "Question", MB_YESNO | MB_ICONINFORMATION), IDNO);
    WhenShown([this](TForm& box) {
        Headless->Click(box, box.Component<TControl>("YesButton").BoundsRect().TopLeft());
    });
    EXPECT_EQ(App->MessageBox("Sure?", "Question", MB_YESNO | MB_ICONINFORMATION), IDYES);
    // Closing the window counts as No in a yes/no box.
    WhenShown([this](TForm& box) { Headless->CloseWindow(box); });
    EXPECT_EQ(App->MessageBox("Sure?", "Question", MB_YESNO | MB_ICONINFORMATION), IDNO);
}

TEST_F(DialogsTest, MessageBoxLaysOutLinesIconAndCaption) {
    TMessageBoxForm one(nullptr, "One line", "Error", MB_OK | MB_ICONERROR);
    TMessageBoxForm two(nullptr, "First line\rSecond line", "Extraction successful",
                        MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(two.Caption(), "Extraction successful");
    // Two lines split at a carriage return take twice the text height of one.
    EXPECT_EQ(two.TextRect().Height(), 2 * one.TextRect().Height()) << "'\\r' starts a new line";
    EXPECT_GE(one.TextRect().Left, one.IconRect().Right);
    EXPECT_TRUE(one.FindComponent("OKButton"));
    EXPECT_FALSE(one.FindComponent("YesButton"));

    unsigned disc = 0;
    WhenShown([&](TForm& box) {
        const TRect icon = static_cast<TMessageBoxForm&>(box).IconRect();
        // The pixel is read while the box is up, since the box is gone once MessageBox returns.
        disc = PixelAt(box, icon.Left + 16, icon.Top + 4);
        Headless->KeyDown(box, VK_RETURN);
    });
    App->MessageBox("Failed", "Error", MB_OK | MB_ICONERROR);
    EXPECT_EQ(disc, 0xD02020u) << "the error icon is a red disc";
}

TEST_F(DialogsTest, ScriptedDialogsStandInForTheDrawnOnes) {
    auto scripted = std::make_unique<TScriptedDialogs>();
    auto* script = scripted.get();
    // The scripted dialogs answer from this queue and record each box they are asked to show.
    script->Answers.push_back(IDYES);
    App->SetDialogs(std::move(scripted));
    EXPECT_EQ(App->MessageBox("Create?", "Create Directory?", MB_YESNO | MB_ICONINFORMATION), IDYES);
    ASSERT_EQ(script->Shown.size(), 1u);
    EXPECT_EQ(script->Shown[0].Caption, "Create Directory?");
}

TEST_F(DialogsTest, OwnFolderBrowserWalksFoldersByKeys) {
    const std::filesystem::path tree = std::filesystem::path(KUV_BINARY_DIR) / "browser-tree";
    // The tree is rebuilt from empty, so leftovers from earlier runs cannot change the listing.
    std::filesystem::remove_all(tree);
    std::filesystem::create_directories(tree / "alpha" / "inner");
    std::filesystem::create_directories(tree / "beta");
    { std::ofstream file(tree / "notes.txt"); }
    // The browser answers in the system's own spelling (under Wine, a Unix path becomes Z:\...).
    const std::filesystem::path root = std::filesystem::canonical(tree);
    WhenShown([this](TForm& browser) {
        Headless->KeyDown(browser, VK_DOWN);   // alpha (after "..")
        Headless->KeyDown(browser, VK_RETURN); // into alpha
        Headless->KeyDown(browser, VK_DOWN);   // inner
        Headless->KeyDown(browser, VK_RETURN); // into inner
        Headless->KeyDown(browser, VK_BACK);   // back up to alpha
        // OK answers with the folder now open, alpha, since Backspace left inner.
        Headless->Click(browser, browser.Component<TControl>("OKButton").BoundsRect().TopLeft());
    });
    EXPECT_EQ(App->Dialogs().BrowseForFolder(root.string()), (root / "alpha").string());

    TFolderBrowserForm browser(nullptr, root.string());
    EXPECT_EQ(browser.Entries(), (std::vector<std::string>{"..", "alpha", "beta"})) << "folders only, sorted";
    WhenShown([this](TForm& dialog) { Headless->KeyDown(dialog, VK_ESCAPE); });
    // Escape cancels, and the answer is then no value at all.
    EXPECT_EQ(App->Dialogs().BrowseForFolder(root.string()), std::nullopt);
}

#ifndef _WIN32
// The desktop pickers are programs of their own on Linux; Windows has the shell's dialog.
TEST_F(DialogsTest, DesktopPickersGetTheStartFolderAsAnArgument) {
    // The start folder goes as one argument even with a space in it. Zenity gets it inside
    // --filename with a trailing slash, and kdialog gets it as a bare path.
    EXPECT_EQ(TDesktopFolderPicker("/usr/bin/zenity").Arguments("/home/a b", "Pick"),
              (std::vector<std::string>{"/usr/bin/zenity", "--file-selection", "--directory", "--title=Pick",
                                        "--filename=/home/a b/"}));
    EXPECT_EQ(TDesktopFolderPicker("/usr/bin/kdialog").Arguments("/home/a b", "Pick"),
              (std::vector<std::string>{"/usr/bin/kdialog", "--title", "Pick", "--getexistingdirectory",
                                        "/home/a b"}));
}

TEST_F(DialogsTest, DesktopPickerAnswerIsReadBackAndAFailureIsACancel) {
    // Stand-in pickers: programs that print an answer or fail, run without a shell of ours.
    const std::filesystem::path folder = std::filesystem::path(KUV_BINARY_DIR) / "fake-pickers";
    std::filesystem::create_directories(folder);
    // Each fake picker is a shell script made runnable by its owner and named after the real
    // program, so it receives that program's arguments.
    const auto write = [&](const char* name, const char* body) {
        const auto path = folder / name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path.string();
    };
    // With zenity's arguments, $4 is the fourth one, --filename=/tmp/. The expected answer
    // therefore also shows that echo's trailing newline is stripped.
    const std::string picks = write("zenity", "echo \"picked:$4\"");
    const std::string fails = write("kdialog", "exit 1");
    EXPECT_EQ(TDesktopFolderPicker(picks).Run("/tmp", "Pick"),
              std::optional<std::string>("picked:--filename=/tmp/"));
    // A picker that runs but exits with failure gives an outer value holding no folder, read as a
    // cancel. A picker that cannot be started gives no outer value at all.
    EXPECT_EQ(TDesktopFolderPicker(fails).Run("/tmp", "Pick"),
              std::make_optional(std::optional<std::string>()));
    EXPECT_EQ(TDesktopFolderPicker((folder / "missing").string()).Run("/tmp", "Pick"), std::nullopt);
}
#endif

} // namespace
} // namespace toolkit::testing
