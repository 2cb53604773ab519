/*
 * Tests the installer's main window on the headless fixture: its stored settings and control tree,
 * its icon, the wizard pages, the create-directory question, the slideshow's timing and pause, a
 * missing picture, the close sequence, and a close during an install. Most tests start the
 * installer through InstallerTest, then call the click handlers directly and move the virtual
 * clock with RunFor. They check what changed through Page, the current slide, the boxes in
 * Dialogs->Shown and the files on disk.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "layers/ButtonLayer.h"
#include "layers/ImageLayer.h"
#include "toolkit/base/Timer.h"
#include "toolkit/canvas/IconImage.h"
#include "toolkit/widgets/AHMFolderLookup.h"
#include "toolkit/widgets/AHMFormSlide.h"
#include "toolkit/widgets/AHMGauge.h"
#include "toolkit/widgets/Image.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/Panel.h"
#include "toolkit/widgets/SpeedButton.h"
#include "support/SetupPackage.h"
#include "ui/InstallerFixture.h"

namespace ui::testing {
namespace {

using namespace toolkit;
namespace fs = std::filesystem;

// Which wizard page shows: 0 for none.
int Page() {
    // The panels are nested (Panel2 inside Panel1, Panel3 inside Panel2), so the first hidden one
    // fixes the page; for example, Panel1 and Panel2 shown with Panel3 hidden gives 2.
    if (!Main->InstallPanel1->Visible()) return 0;
    if (!Main->InstallPanel2->Visible()) return 1;
    if (!Main->InstallPanel3->Visible()) return 2;
    return 3;
}

// Adds nothing to InstallerTest; it only gives these tests a suite name of their own.
class MainWindowTest : public InstallerTest {};

TEST_F(MainWindowTest, WindowSettingsAndControlTreeAreAsStored) {
    CopySlidePictures();
    StartInstaller();
    EXPECT_EQ(Main->Caption(), "KELVARON");
    EXPECT_EQ(Main->BorderStyle(), TBorderStyle::bsNone);
    EXPECT_EQ(Main->BorderIcons(), 0u);
    EXPECT_FALSE(Main->Scaled());
    EXPECT_EQ(Main->Position(), TPosition::poScreenCenter);
    EXPECT_EQ(Main->ClientWidth(), 576);
    EXPECT_EQ(Main->ClientHeight(), 504);

    // Bounds are Left, Top, Right, Bottom: MainRegion's {0, 0, 576, 504} matches the client size,
    // and FormSlide's {137, 150, 547, 450} is 410 by 300.
    const struct {
        TControl* control;
        TWinControl* parent;
        TRect bounds;
    } tree[] = {
        {Main->MainRegion, Main, {0, 0, 576, 504}},        {Main->InstallButton, nullptr, {48, 284, 127, 311}},
        {Main->ExitButton, nullptr, {94, 321, 137, 348}}, {Main->ReadNFOButton, nullptr, {24, 247, 114, 274}},
        {Main->Main2, Main, {0, 0, 576, 504}},            {Main->FormSlide, Main->Main2, {137, 150, 547, 450}},
        {Main->Nextbut1, Main->InstallPanel1, {409, 365, 478, 386}},
        {Main->ChooseDir, Main->InstallPanel2, {245, 328, 477, 349}},
        {Main->FileProgress, Main->InstallPanel3, {244, 314, 478, 349}},
        {Main->TotalProgress, Main->InstallPanel3, {244, 238, 478, 273}},
        {Main->BackBut3, Main->InstallPanel3, {244, 365, 313, 386}},
    };
    for (const auto& c : tree) {
        ASSERT_NE(c.control, nullptr);
        // A null parent skips the parent check; the skin buttons' parent is MainPic, which is
        // checked on its own below.
        if (c.parent) {
            EXPECT_EQ(c.control->Parent(), c.parent) << c.control->Name();
        }
        EXPECT_EQ(c.control->BoundsRect(), c.bounds) << c.control->Name();
    }
    EXPECT_EQ(Main->InstallButton->Parent(), static_cast<TWinControl*>(Main->MainPic));
    EXPECT_EQ(Main->InstallPanel2->Parent(), Main->InstallPanel1);
    EXPECT_EQ(Main->InstallPanel3->Parent(), Main->InstallPanel2);
    // Main2 lies above the skin.
    EXPECT_EQ(Main->Controls().back(), static_cast<TControl*>(Main->Main2));

    EXPECT_EQ(Main->Nextbut3->Caption(), "Install   >");
    EXPECT_EQ(Main->Backbut1->Caption(), "<   Cancel");
    EXPECT_EQ(Main->Label2->Caption(), "About to install ");
    EXPECT_EQ(Main->Label4->Caption(), "Archive && Total Progress: ");
    const std::vector<std::string> lines{"", "  ", " ", " ", " ", " ", ""};
    EXPECT_EQ(Main->Memo1->Lines().Lines(), lines);

    // Removing Main2's shape from the wizard rectangle must leave nothing, so the shape covers the
    // whole area the pages use.
    ASSERT_TRUE(Main->Shape());
    EXPECT_EQ(Main->Shape()->BoundingBox(), (TRect{5, 30, 566, 479}));
    ASSERT_TRUE(Main->Main2->Shape());
    TRegion wizard(TRect{244, 200, 478, 386});
    wizard.Exclude(*Main->Main2->Shape());
    EXPECT_TRUE(wizard.IsEmpty());
}

TEST_F(MainWindowTest, WindowShowsTheApplicationIconFromStartUp) {
    CopySlidePictures();
    StartInstaller();
    const THeadlessWindow* window = Headless->WindowOf(*Main);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->Icon);
    // The larger of the icon's two pictures, as the resource file holds it.
    std::ifstream in(std::string(KUV_SOURCE_DIR) + "/resources/skin/MAINICON.ico", std::ios::binary);
    // The expected pixels come from decoding the same .ico file, so the window must carry the 32
    // by 32 picture exactly.
    const auto expected = DecodeIcon(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
    ASSERT_TRUE(expected);
    EXPECT_EQ(window->Icon->Width, 32);
    EXPECT_EQ(window->Icon->Height, 32);
    EXPECT_EQ(window->Icon->Rgba, expected->Rgba);
}

TEST_F(MainWindowTest, WizardPagesFollowTheButtonsAndInstallChangesNothingInsideTheWizard) {
    CopySlidePictures();
    StartInstaller();
    EXPECT_EQ(Page(), 0);
    // InstallButton only opens page 1 from the start page; on pages 2 and 3 it leaves the page
    // unchanged.
    Main->InstallButtonClick(nullptr);
    EXPECT_EQ(Page(), 1);
    Main->Nextbut1Click(nullptr);
    EXPECT_EQ(Page(), 2);
    Main->InstallButtonClick(nullptr);
    EXPECT_EQ(Page(), 2);
    Main->Backbut2Click(nullptr);
    EXPECT_EQ(Page(), 1);
    Main->Nextbut1Click(nullptr);
    // TempRoot exists, so Nextbut2 asks no question; clearing first drops the start-up's box so
    // the check below sees only boxes from here on.
    Main->ChooseDir->SetText(TempRoot);
    Dialogs->Shown.clear();
    Main->Nextbut2Click(nullptr);
    EXPECT_EQ(Page(), 3);
    Main->InstallButtonClick(nullptr);
    EXPECT_EQ(Page(), 3);
    EXPECT_TRUE(Dialogs->Shown.empty());
    Main->BackBut3Click(nullptr);
    EXPECT_EQ(Page(), 2);
    // Back on page 3 with no install running must neither start a cancel nor move the session out
    // of Idle.
    EXPECT_EQ(Main->Session()->CurrentPhase(), core::InstallSession::Phase::Idle) << "outside an install Back is Back";
    EXPECT_FALSE(Main->Session()->CancelRequested().Requested());
    Main->Backbut2Click(nullptr);
    Main->Backbut1Click(nullptr);
    EXPECT_EQ(Page(), 0);
}

TEST_F(MainWindowTest, Page3OpensResetAfterEveryAnswerToTheCreateQuestion) {
    CopySlidePictures();
    StartInstaller();
    const std::string existing = TempRoot;
    const std::string missing = TempRoot + "/new";
    const std::string orphan = TempRoot + "/no/such/parent";
    // Each case queues its answer before the question is asked; an answer of 0 queues nothing and
    // expects no box at all.
    const struct {
        std::string dir;
        int answer; // 0: no question expected
        bool made;
        const char* backCaption;
    } cases[] = {
        {missing, IDNO, false, "<   Back"},
        {existing, 0, true, "<  Back"},
        {missing, IDYES, true, "<  Back"},
        {orphan, IDYES, false, "<  Back"},
    };
    for (const auto& c : cases) {
        Dialogs->Shown.clear();
        if (c.answer) Dialogs->Answers.push_back(c.answer);
        Main->InstallButtonClick(nullptr);
        Main->Nextbut1Click(nullptr);
        // These stale values are set on purpose so the test can see page 3 clear them whichever
        // way the question was answered.
        Main->FileName->SetCaption("old");
        Main->FileProgress->SetPercentage(50);
        Main->TotalProgress->SetPercentage(70);
        Main->ChooseDir->SetText(c.dir);
        Main->Nextbut2Click(nullptr);
        EXPECT_EQ(Page(), 3) << c.dir;
        // The orphan case answers Yes but still gets no folder, because its parent folders do not
        // exist.
        EXPECT_EQ(fs::is_directory(c.dir), c.made) << c.dir;
        EXPECT_EQ(Main->BackBut3->Caption(), c.backCaption) << c.dir;
        EXPECT_EQ(Main->FileName->Caption(), "");
        EXPECT_EQ(Main->ArcName->Caption(), "");
        EXPECT_EQ(Main->FileProgress->Percentage(), 0);
        EXPECT_EQ(Main->TotalProgress->Percentage(), 0);
        if (c.answer) {
            ASSERT_EQ(Dialogs->Shown.size(), 1u) << c.dir;
            EXPECT_EQ(Dialogs->Shown[0].Text, "Directory does not exist.\rDo you want to create it?");
            EXPECT_EQ(Dialogs->Shown[0].Caption, "Create Directory?");
            EXPECT_EQ(Dialogs->Shown[0].Flags, MB_YESNO | MB_ICONINFORMATION);
        } else {
            EXPECT_TRUE(Dialogs->Shown.empty()) << c.dir;
        }
        // Resets the window to the start page so each case runs the wizard from the beginning.
        Main->ReturnToStart();
    }
}

TEST_F(MainWindowTest, SlidesChangeEveryNineSecondsAndCycle) {
    CopySlidePictures();
    StartInstaller();
    EXPECT_EQ(Main->FormSlide->CurrentForm(), Slide1);
    const struct {
        std::uint64_t at;
        TForm* slide;
    } timeline[] = {{8500, Slide1}, {9500, Slide2}, {17500, Slide2}, {18500, Slide3}, {26500, Slide3}, {27500, Slide1}};
    std::uint64_t now = 0;
    for (const auto& t : timeline) {
        // RunFor takes a duration, so only the time since the last check is run; the second entry,
        // for example, runs 1000 ms.
        RunFor(t.at - now);
        now = t.at;
        EXPECT_EQ(Main->FormSlide->CurrentForm(), t.slide) << "at " << t.at << " ms";
    }
}

TEST_F(MainWindowTest, PausedSlideResumesWithItsCount) {
    CopySlidePictures();
    StartInstaller();
    RunFor(9500); // slide 2 came in at 9 s
    ASSERT_EQ(Main->FormSlide->CurrentForm(), Slide2);
    // 14.5 s have passed, so Slide2 has been current for 5.5 s and its counter shows 5.
    RunFor(5000); // five ticks counted
    EXPECT_EQ(TSlide2::SlideTicks, 5);
    Main->InstallButtonClick(nullptr);
    // The open wizard holds the slideshow still, so Slide2 stays current through the 20 s.
    RunFor(20000);
    EXPECT_EQ(Main->FormSlide->CurrentForm(), Slide2);
    Main->Backbut1Click(nullptr);
    // 5 of the 9 ticks were counted before the pause, so 4 remain: after 3.5 s Slide2 is still
    // current, and after 4.5 s Slide3 has replaced it.
    RunFor(3500);
    EXPECT_EQ(Main->FormSlide->CurrentForm(), Slide2);
    RunFor(1000);
    EXPECT_EQ(Main->FormSlide->CurrentForm(), Slide3);
}

TEST_F(MainWindowTest, AMissingPictureLeavesItsSlideEmpty) {
    CopySlidePictures({"KUV1.jpg", "KUV3.jpg"});
    StartInstaller();
    EXPECT_NE(Slide1->Picture()->Picture().Graphic(), nullptr);
    EXPECT_EQ(Slide2->Slide->Picture().Graphic(), nullptr);
    EXPECT_NE(Slide3->Slide->Picture().Graphic(), nullptr);
    EXPECT_NE(Slide4->Slide->Picture().Graphic(), nullptr);
    // The empty Slide2 still takes its 9 s turn, so Slide3 is current at 18.5 s.
    RunFor(18500);
    EXPECT_EQ(Main->FormSlide->CurrentForm(), Slide3);
}

TEST_F(MainWindowTest, CloseIsRefusedUntilTheFarewellSlideThenFollowsSixSecondsLater) {
    CopySlidePictures();
    StartInstaller();
    // The refused close makes the farewell slide current and stops Slide1's timer.
    EXPECT_FALSE(Main->CloseQuery());
    EXPECT_EQ(Main->FormSlide->CurrentForm(), Slide4);
    EXPECT_FALSE(Slide1->Timer1->Enabled());
    // The close follows 6 s after the farewell starts: the window is still shown at 5.5 s and gone
    // at 6.5 s, because the Exit click does not restart the count.
    RunFor(5500);
    EXPECT_TRUE(Main->Visible());
    Main->ExitButtonClick(nullptr); // nothing new: the farewell is already current
    RunFor(1000);
    EXPECT_FALSE(Main->Visible());
}

// The farewell is current when the system's close request arrives in the middle of an install: the
// close cancels the install without a "Cancelled" box, waits for the driver to leave the engine,
// then runs the close sequence. Only complete files remain and the temporary files are gone.
TEST_F(MainWindowTest, ACloseDuringAnInstallCancelsItQuietlyThenRunsTheCloseSequence) {
    // The program file is 5000 filler bytes followed by the setup package; the package source
    // passes that offset and the package's size.
    const fs::path program = TempRoot + "/installer";
    std::vector<std::pair<std::string, std::string>> release = {
        {"kuv.ini", "[KUV_INSTALLER]\r\nInstall_Directory=Default\r\nArchive_FileName=kv.ace\r\nNumber_Of_Zips=1"}};
    for (const char* picture : {"KUV1.jpg", "KUV2.jpg", "KUV3.jpg"})
        release.emplace_back(picture, FileText(std::string(KUV_SOURCE_DIR) + "/resources/release/" + picture));
    release.emplace_back("kuv.xm", "no module");
    const std::vector<std::uint8_t> package = MakeSetupPackage(TempRoot + "/spool.ace", release);
    std::vector<std::uint8_t> programBytes(5000 + package.size(), 0x90);
    std::copy(package.begin(), package.end(), programBytes.begin() + 5000);
    WriteFileBytes(program, programBytes);
    // Two files of 300000 bytes each, large enough that the install is still running when the
    // queued close arrives.
    WriteFileBytes(TempRoot + "/kv.ace", MakeSetupPackage(TempRoot + "/spool.ace",
                                                          {{"first.bin", std::string(300000, 'a')},
                                                           {"second.bin", std::string(300000, 'b')}}));
    UsePackageSource(core::PackageSource{program.string(),
                                         {core::PackageNumberText(5000),
                                          core::PackageNumberText(static_cast<std::uint32_t>(package.size()))}});
    StartInstaller();
    // The package source is dropped once the start-up has read it.
    UsePackageSource(std::nullopt);
    ASSERT_TRUE(Dialogs->Shown.empty()) << Dialogs->Shown[0].Text;
    const fs::path target = TempRoot + "/target";
    // The target exists beforehand, so Nextbut2 asks no create question that would need a queued
    // answer.
    fs::create_directory(target);
    Main->InstallButtonClick(nullptr);
    Main->Nextbut1Click(nullptr);
    Main->ChooseDir->SetText(target.string());
    Main->Nextbut2Click(nullptr);
    // Exit during the wizard makes the farewell current before the install begins.
    Main->ExitButtonClick(nullptr);
    ASSERT_EQ(Main->FormSlide->CurrentForm(), Slide4);

    Headless->CloseWindow(*Main); // delivered by the first pump inside the install
    // The install runs inside this call, and the call returns only after the close sequence has
    // hidden the window.
    Main->Nextbut3Click(nullptr);

    EXPECT_FALSE(Main->Visible());
    EXPECT_TRUE(Dialogs->Shown.empty()) << Dialogs->Shown[0].Text;
    EXPECT_TRUE(Main->Session()->Closed());
    // The close stopped the install after the first file, so second.bin must not exist and every
    // file present must be complete.
    EXPECT_FALSE(fs::exists(target / "second.bin")) << "the install went on after the close";
    for (const auto& file : fs::directory_iterator(target))
        EXPECT_EQ(fs::file_size(file.path()), 300000u) << file.path();
    // Only the files the test made itself may remain; any temporary file or folder left by the run
    // fails here.
    for (const auto& file : fs::directory_iterator(TempRoot)) {
        const std::string name = file.path().filename().string();
        EXPECT_TRUE(name == "installer" || name == "kv.ace" || name == "target") << name << " was left";
    }
}

TEST_F(MainWindowTest, ReturnToStartAndResumeAreSafeBeforeTheSlidesExist) {
    // Only the main window is created, so the slide forms are still null when ReturnToStart and
    // ResumeSlideshow run.
    App->CreateForm(Main);
    ASSERT_EQ(Slide1, nullptr);
    Main->InstallButtonClick(nullptr);
    Main->Nextbut1Click(nullptr);
    Main->ReturnToStart();
    ResumeSlideshow();
    EXPECT_EQ(Page(), 0);
    EXPECT_TRUE(Main->Nextbut3->Enabled());
}

TEST_F(MainWindowTest, WithoutAPackageTheStartUpErrorIsShownAndTheDirectoryFieldKeepsItsDefault) {
    // With no package source and no pictures, the start-up shows an error box and leaves the
    // directory field's default in place.
    StartInstaller();
    ASSERT_FALSE(Dialogs->Shown.empty());
    EXPECT_EQ(Dialogs->Shown[0].Caption, "Error");
    EXPECT_FALSE(Main->ChooseDir->Text().empty());
    // The default path must not end in a separator.
    EXPECT_NE(Main->ChooseDir->Text().back(), '/');
}

} // namespace
} // namespace ui::testing
