#include <filesystem>
#include <string>
#include <vector>

#include "layers/ButtonLayer.h"
#include "support/SetupPackage.h"
#include "toolkit/widgets/AHMFolderLookup.h"
#include "toolkit/widgets/AHMFormSlide.h"
#include "toolkit/widgets/Panel.h"
#include "toolkit/widgets/SpeedButton.h"
#include "ui/InstallerFixture.h"

namespace ui::testing {
namespace {

using namespace toolkit;
namespace fs = std::filesystem;

int Page() {
    if (!Main->InstallPanel1->Visible()) return 0;
    if (!Main->InstallPanel2->Visible()) return 1;
    if (!Main->InstallPanel3->Visible()) return 2;
    return 3;
}

bool Marked(const TControl* control) {
    if (const auto* button = dynamic_cast<const TSpeedButton*>(control)) return button->FocusMarked();
    if (const auto* button = dynamic_cast<const layers::TButtonLayer*>(control)) return button->FocusMarked();
    return false;
}

// Every button of the window that carries the focus marker.
std::vector<std::string> MarkedButtons() {
    std::vector<std::string> marked;
    for (TControl* control : {static_cast<TControl*>(Main->InstallButton), static_cast<TControl*>(Main->ExitButton),
                              static_cast<TControl*>(Main->ReadNFOButton), static_cast<TControl*>(Main->Nextbut1),
                              static_cast<TControl*>(Main->Backbut1), static_cast<TControl*>(Main->Nextbut2),
                              static_cast<TControl*>(Main->Backbut2), static_cast<TControl*>(Main->Nextbut3),
                              static_cast<TControl*>(Main->BackBut3)})
        if (Marked(control)) marked.push_back(control->Name());
    return marked;
}

std::vector<std::string> Names(const std::vector<TControl*>& controls) {
    std::vector<std::string> names;
    for (const TControl* control : controls) names.push_back(control->Name());
    return names;
}

class MainKeysTest : public InstallerTest {
protected:
    void Key(unsigned key, TShiftState shift = 0) {
        Headless->KeyDown(*Main, key, shift);
        App->ProcessMessages();
    }
    void Type(const std::string& text) {
        Headless->Type(*Main, text);
        App->ProcessMessages();
    }
    std::string FocusedName() const {
        const TControl* focused = Main->Keys().Focused();
        return focused ? focused->Name() : "";
    }

    // A release of two stored files beside a program file whose setup package names it; the next
    // main window starts from that program.
    void UseSmallRelease() {
        const fs::path program = TempRoot + "/installer";
        std::vector<std::pair<std::string, std::string>> release = {
            {"kuv.ini",
             "[KUV_INSTALLER]\r\nInstall_Directory=Default\r\nArchive_FileName=kv.ace\r\nNumber_Of_Zips=1"}};
        for (const char* picture : {"KUV1.jpg", "KUV2.jpg", "KUV3.jpg"})
            release.emplace_back(picture, FileText(std::string(KUV_SOURCE_DIR) + "/resources/release/" + picture));
        release.emplace_back("kuv.xm", "no module");
        const std::vector<std::uint8_t> package = MakeSetupPackage(TempRoot + "/spool.ace", release);
        std::vector<std::uint8_t> programBytes(5000 + package.size(), 0x90);
        std::copy(package.begin(), package.end(), programBytes.begin() + 5000);
        WriteFileBytes(program, programBytes);
        WriteFileBytes(TempRoot + "/kv.ace", MakeSetupPackage(TempRoot + "/spool.ace",
                                                              {{"first.bin", std::string(3000, 'a')},
                                                               {"second.bin", std::string(5000, 'b')}}));
        UsePackageSource(core::PackageSource{
            program.string(),
            {core::PackageNumberText(5000), core::PackageNumberText(static_cast<std::uint32_t>(package.size()))}});
    }
};

// Return alone walks an install through: Install, Next, Next (the question answered Yes), Install;
// the driver's success box follows, as it does for the mouse.
TEST_F(MainKeysTest, ReturnAloneInstallsThroughTheWizard) {
    UseSmallRelease();
    StartInstaller();
    UsePackageSource(std::nullopt);
    ASSERT_TRUE(Dialogs->Shown.empty()) << Dialogs->Shown[0].Text;
    const fs::path target = TempRoot + "/target";
    Main->ChooseDir->SetText(target.string());
    Dialogs->Answers.push_back(IDYES);

    for (int page = 1; page <= 3; ++page) {
        Key(VK_RETURN);
        EXPECT_EQ(Page(), page);
    }
    ASSERT_EQ(Dialogs->Shown.size(), 1u);
    EXPECT_EQ(Dialogs->Shown[0].Caption, "Create Directory?");
    EXPECT_TRUE(fs::is_directory(target));

    Key(VK_RETURN);
    ASSERT_EQ(Dialogs->Shown.size(), 2u);
    EXPECT_EQ(Dialogs->Shown[1].Caption, "Extraction successful");
    EXPECT_EQ(Page(), 0);
    EXPECT_EQ(fs::file_size(target / "first.bin"), 3000u);
    EXPECT_EQ(fs::file_size(target / "second.bin"), 5000u);
    EXPECT_TRUE(MarkedButtons().empty()) << "a marker was drawn without a Tab";
}

// Escape goes back page by page, then from the start page into the farewell; Return on a page whose
// forward button is disabled (an install running) does nothing; keys with Ctrl or Alt are not the
// wizard's.
TEST_F(MainKeysTest, EscapeGoesBackThenExitsAndOnlyEnabledButtonsArePressed) {
    CopySlidePictures();
    StartInstaller();
    Main->ChooseDir->SetText(TempRoot);
    for (int i = 0; i < 3; ++i) Key(VK_RETURN);
    ASSERT_EQ(Page(), 3);

    Main->Nextbut3->SetEnabled(false);
    Dialogs->Shown.clear();
    Key(VK_RETURN);
    EXPECT_EQ(Page(), 3);
    EXPECT_TRUE(Dialogs->Shown.empty()) << "the install ran: " << Dialogs->Shown[0].Text;
    Main->Nextbut3->SetEnabled(true);

    Key(VK_RETURN, ssCtrl);
    Key(VK_ESCAPE, ssAlt);
    EXPECT_EQ(Page(), 3);

    Key(VK_ESCAPE);
    EXPECT_EQ(Page(), 2) << "Escape on page 3 is BackBut3's click";
    Key(VK_ESCAPE);
    EXPECT_EQ(Page(), 1);
    Key(VK_ESCAPE);
    EXPECT_EQ(Page(), 0);
    EXPECT_NE(Main->FormSlide->CurrentForm(), Slide4);
    Key(VK_ESCAPE);
    EXPECT_EQ(Main->FormSlide->CurrentForm(), Slide4);
    RunFor(7000);
    EXPECT_FALSE(Main->Visible()) << "the farewell did not close the window";
}

// The tab order is the buttons one sees and the folder field, top to bottom and left to right: the
// skin's three buttons, then the shown page's controls; a disabled button is left out.
TEST_F(MainKeysTest, TabOrderFollowsTheScreenOnEachPage) {
    CopySlidePictures();
    StartInstaller();
    const std::vector<std::string> skin{"ReadNFOButton", "InstallButton", "ExitButton"};
    const auto with = [&](std::vector<std::string> page) {
        page.insert(page.begin(), skin.begin(), skin.end());
        return page;
    };
    EXPECT_EQ(Names(Main->Keys().TabOrder()), skin);
    Key(VK_RETURN);
    EXPECT_EQ(Names(Main->Keys().TabOrder()), with({"Backbut1", "Nextbut1"}));
    Key(VK_RETURN);
    EXPECT_EQ(Names(Main->Keys().TabOrder()), with({"ChooseDir", "Backbut2", "Nextbut2"}));
    Main->ChooseDir->SetText(TempRoot);
    Key(VK_RETURN);
    EXPECT_EQ(Names(Main->Keys().TabOrder()), with({"BackBut3", "Nextbut3"}));
    Main->Nextbut3->SetEnabled(false);
    EXPECT_EQ(Names(Main->Keys().TabOrder()), with({"BackBut3"}));
}

// Tab and Shift+Tab walk the order round; one button at a time carries the marker, and the folder
// field takes the keyboard when its turn comes.
TEST_F(MainKeysTest, TabWalksRoundWithOneMarkerAndTheFieldTakesItsTurn) {
    CopySlidePictures();
    StartInstaller();
    Key(VK_RETURN);
    Key(VK_RETURN);
    ASSERT_EQ(Page(), 2);
    EXPECT_EQ(FocusedName(), "");
    EXPECT_FALSE(Main->Keys().MarkersShown());

    const std::vector<std::string> order{"ReadNFOButton", "InstallButton", "ExitButton", "ChooseDir",
                                         "Backbut2",      "Nextbut2"};
    for (std::size_t i = 0; i < order.size() + 2; ++i) {
        Key(VK_TAB);
        const std::string& expected = order[i % order.size()];
        EXPECT_EQ(FocusedName(), expected);
        if (expected == "ChooseDir") {
            EXPECT_TRUE(Main->ChooseDir->Focused());
            EXPECT_TRUE(MarkedButtons().empty());
        } else {
            EXPECT_FALSE(Main->ChooseDir->Focused());
            EXPECT_EQ(MarkedButtons(), std::vector<std::string>{expected});
        }
    }
    // At InstallButton now; backwards round the start.
    for (const char* expected : {"ReadNFOButton", "Nextbut2", "Backbut2", "ChooseDir"}) {
        Key(VK_TAB, ssShift);
        EXPECT_EQ(FocusedName(), expected);
    }
    EXPECT_EQ(Main->ChooseDir->Text().find('\t'), std::string::npos);
}

// Space presses the focused button, and a press that turns the page leaves the focus on the new
// page's button in the same place; in the folder field Space and the other keys edit, while
// Return still presses Next.
TEST_F(MainKeysTest, SpacePressesTheFocusedButtonAndTheFieldKeepsItsKeys) {
    CopySlidePictures();
    StartInstaller();
    Key(VK_SPACE);
    EXPECT_EQ(Page(), 0) << "Space with nothing focused";
    Key(VK_TAB);
    Key(VK_TAB); // InstallButton
    Key(VK_SPACE);
    ASSERT_EQ(Page(), 1);
    Key(VK_TAB, ssShift);
    Key(VK_TAB, ssShift); // past ReadNFOButton round to the end
    ASSERT_EQ(FocusedName(), "Nextbut1");
    Key(VK_SPACE);
    ASSERT_EQ(Page(), 2);
    EXPECT_EQ(FocusedName(), "Nextbut2");
    EXPECT_EQ(MarkedButtons(), std::vector<std::string>{"Nextbut2"});

    Key(VK_TAB, ssShift);
    Key(VK_TAB, ssShift); // ChooseDir
    ASSERT_TRUE(Main->ChooseDir->Focused());
    const std::string missing = TempRoot + "/new dir";
    Main->ChooseDir->SetText(TempRoot + "/new");
    Key(VK_END);
    Key(VK_SPACE);
    Type(" dir");
    EXPECT_EQ(Main->ChooseDir->Text(), missing);
    EXPECT_EQ(Page(), 2);

    Dialogs->Answers.push_back(IDYES);
    Key(VK_RETURN);
    Type("\r"); // the character a real keyboard sends after Return's key
    EXPECT_EQ(Page(), 3);
    EXPECT_TRUE(fs::is_directory(missing));
    // Page 3 covers the field: what is typed there no longer reaches it.
    Key(VK_BACK);
    Type("x");
    Key(VK_SPACE);
    Type(" ");
    EXPECT_EQ(Main->ChooseDir->Text(), missing);
    EXPECT_FALSE(Main->ChooseDir->Focused());
}

// A click in the folder field takes the focus from the marked button; Tab goes on from the field.
TEST_F(MainKeysTest, AClickInTheFieldTakesTheFocusFromTheMarkedButton) {
    CopySlidePictures();
    StartInstaller();
    Key(VK_RETURN);
    Key(VK_RETURN);
    Key(VK_TAB, ssShift); // Nextbut2
    ASSERT_EQ(MarkedButtons(), std::vector<std::string>{"Nextbut2"});
    const TRect field = Main->ChooseDir->WindowRect();
    const TPoint origin = Main->ClientOrigin();
    Headless->Click(*Main, {field.Left - origin.X + 20, field.Top - origin.Y + 5});
    App->ProcessMessages();
    EXPECT_TRUE(Main->ChooseDir->Focused());
    EXPECT_TRUE(MarkedButtons().empty());
    Key(VK_TAB);
    EXPECT_EQ(FocusedName(), "Backbut2");
}

// The marker is a dotted frame drawn inside the flat button, white and black in turn; without it
// the button's pixels are as before.
TEST_F(MainKeysTest, TheMarkerIsDrawnOnTheButtonOnlyWhileItHasTheFocus) {
    CopySlidePictures();
    StartInstaller();
    Key(VK_RETURN);
    const TRect next = Main->Nextbut1->WindowRect();
    const TPoint origin = Main->ClientOrigin();
    const int left = next.Left - origin.X, top = next.Top - origin.Y;
    const auto pixel = [&](int x, int y) {
        const uint8_t* p = Main->Framebuffer()->Pixels().PixelAt(left + x, top + y);
        return unsigned{p[2]} << 16 | unsigned{p[1]} << 8 | p[0];
    };
    const auto frameRow = [&] {
        std::vector<unsigned> row;
        for (int x = 2; x < next.Width() - 2; ++x) row.push_back(pixel(x, 2));
        return row;
    };
    const std::vector<unsigned> before = frameRow();
    for (unsigned value : before) EXPECT_EQ(value, 0x000000u) << "the black page under the frame's line";

    Key(VK_TAB, ssShift);
    ASSERT_EQ(FocusedName(), "Nextbut1");
    const std::vector<unsigned> marked = frameRow();
    for (std::size_t i = 0; i + 1 < marked.size(); ++i) {
        EXPECT_NE(marked[i], marked[i + 1]) << "at x " << i + 2;
        EXPECT_TRUE(marked[i] == 0xFFFFFFu || marked[i] == 0x000000u) << std::hex << marked[i];
    }
    Key(VK_TAB);
    EXPECT_EQ(frameRow(), before);
}

} // namespace
} // namespace ui::testing
