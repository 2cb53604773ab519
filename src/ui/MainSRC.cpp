/*
 * Implements the main window. The constructor publishes its handlers by name so the stored
 * description can bind events, and the class info names the controls that the description fills
 * in. FormCreate builds the install session from the package source and log chosen earlier through
 * UsePackageSource and UseInstallLog, and runs its start-up. The wizard handlers show and hide the
 * nested pages, stop and resume the slide timers, and hand install, cancel and close to the
 * session. The session reports back through the InstallerWindow methods at the end, which set
 * captions and gauges, pump messages at a limited paint rate and show messages.
 */
#include "ui/MainSRC.h"

#include "core/DefaultRoot.h"
#include "core/InstallSession.h"
#include "layers/ButtonLayer.h"
#include "layers/ImageLayer.h"
#include "toolkit/base/Application.h"
#include "toolkit/base/Dialogs.h"
#include "toolkit/classes/PropertyTable.h"
#include "toolkit/base/Timer.h"
#include "platform/Files.h"
#include "toolkit/widgets/AHMFolderLookup.h"
#include "toolkit/widgets/AHMFormSlide.h"
#include "toolkit/widgets/AHMGauge.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/Panel.h"
#include "toolkit/widgets/SpeedButton.h"
#include "ui/PictureSlides.h"
#include "ui/Slide4SRC.h"
#include "ui/UPlasmaForm.h"

namespace ui {

using namespace toolkit;

// Set by the first TMain constructed; later ones do not replace it, and only the window it names
// clears it.
TMain* Main = nullptr;

namespace {

// Function-local statics, set before a window exists and read in FormCreate.
std::optional<core::PackageSource>& PackageSourceChosen() {
    static std::optional<core::PackageSource> source;
    return source;
}

core::InstallLog*& InstallLogChosen() {
    static core::InstallLog* log = nullptr;
    return log;
}

// Minimum time between full pumps (timers and painting) during an install.
constexpr std::uint64_t PumpPaintIntervalMs = 20;

const std::string CreateDirectoryText = "Directory does not exist.\rDo you want to create it?";
const std::string CreateDirectoryCaption = "Create Directory?";
const std::string BackCaption = "<  Back";
const std::string CancelCaption = "<   Cancel";

// Slides not yet created are skipped.
void DisableSlideTimers() {
    if (Slide1) Slide1->Timer1->SetEnabled(false);
    if (Slide2) Slide2->Timer1->SetEnabled(false);
    if (Slide3) Slide3->Timer1->SetEnabled(false);
}

} // namespace

TMain::TMain(TComponent* owner) : TForm(owner) {
    PublishMethod("FormCreate", &TMain::FormCreate);
    PublishMethod("FormShow", &TMain::FormShow);
    PublishMethod("FormCloseQuery", &TMain::FormCloseQuery);
    PublishMethod("FormClose", &TMain::FormClose);
    PublishMethod("InstallButtonClick", &TMain::InstallButtonClick);
    PublishMethod("ExitButtonClick", &TMain::ExitButtonClick);
    PublishMethod("Nextbut1Click", &TMain::Nextbut1Click);
    PublishMethod("Backbut1Click", &TMain::Backbut1Click);
    PublishMethod("Nextbut2Click", &TMain::Nextbut2Click);
    PublishMethod("Backbut2Click", &TMain::Backbut2Click);
    PublishMethod("Nextbut3Click", &TMain::Nextbut3Click);
    PublishMethod("BackBut3Click", &TMain::BackBut3Click);
    PublishMethod("MainPicMouseDown", &TMain::MainPicMouseDown);
    PublishMethod("FormKeyDown", &TMain::FormKeyDown);
    PublishMethod("FormKeyPress", &TMain::FormKeyPress);
    PublishMethod("ChooseDirEnter", &TMain::ChooseDirEnter);
    // Only the first window becomes Main.
    if (!Main) Main = this;
}

TMain::~TMain() {
    // The session talks to this window; it goes first.
    FSession.reset();
    if (Main == this) Main = nullptr;
}

const TClassInfo& TMain::StaticClassInfo() {
    // Built once on the first call; each name binds a member pointer to the description's control
    // of that name.
    static const TClassInfo info = [] {
        TClassInfo i("TMain", &TForm::StaticClassInfo());
        TPropertyTable<TMain>(i)
            .Field("MainRegion", &TMain::MainRegion)
            .Field("MainPic", &TMain::MainPic)
            .Field("InstallButton", &TMain::InstallButton)
            .Field("ExitButton", &TMain::ExitButton)
            .Field("ReadNFOButton", &TMain::ReadNFOButton)
            .Field("Main2", &TMain::Main2)
            .Field("Region2", &TMain::Region2)
            .Field("FormSlide", &TMain::FormSlide)
            .Field("InstallPanel1", &TMain::InstallPanel1)
            .Field("Nextbut1", &TMain::Nextbut1)
            .Field("Backbut1", &TMain::Backbut1)
            .Field("Memo1", &TMain::Memo1)
            .Field("InstallPanel2", &TMain::InstallPanel2)
            .Field("Label1", &TMain::Label1)
            .Field("Label2", &TMain::Label2)
            .Field("Label3", &TMain::Label3)
            .Field("Nextbut2", &TMain::Nextbut2)
            .Field("Backbut2", &TMain::Backbut2)
            .Field("ChooseDir", &TMain::ChooseDir)
            .Field("InstallPanel3", &TMain::InstallPanel3)
            .Field("Label6", &TMain::Label6)
            .Field("Nextbut3", &TMain::Nextbut3)
            .Field("BackBut3", &TMain::BackBut3)
            .Field("FileProgress", &TMain::FileProgress)
            .Field("TotalProgress", &TMain::TotalProgress)
            .Field("Label4", &TMain::Label4)
            .Field("FileName", &TMain::FileName)
            .Field("ArcName", &TMain::ArcName);
        return i;
    }();
    return info;
}

void UsePackageSource(std::optional<core::PackageSource> source) { PackageSourceChosen() = std::move(source); }
void UseInstallLog(core::InstallLog* log) { InstallLogChosen() = log; }

// Empty when there is no main window or it has no session yet.
std::string RunTempDir() { return Main && Main->Session() ? Main->Session()->TempDir() : std::string(); }

// ---- start-up and close

void TMain::FormCreate(TObject*) {
    // The field's stored text names a root of the stored system; here the root of the user's games,
    // without its final separator, is what it shows until the configuration proposes a directory.
    std::string defaultRoot = core::DefaultRoot();
    // A root of a single character, such as "/", is kept whole; "/home/u/Games/" becomes
    // "/home/u/Games".
    if (defaultRoot.size() > 1) defaultRoot.pop_back();
    ChooseDir->SetText(defaultRoot);
    core::InstallLog* log = InstallLogChosen();
    // The chosen package source is used when one was set, else the session's own default.
    FSession = PackageSourceChosen()
                   ? std::make_unique<core::InstallSession>(*this, *PackageSourceChosen(), log)
                   : std::make_unique<core::InstallSession>(*this, log);
    FSession->RunStartUp();
}

void TMain::FormClose(TObject*, TCloseAction&) {
    // An install still running is cancelled; the session runs the close sequence once the driver
    // has left the engine.
    if (FSession) FSession->Close();
}

void TMain::FormCloseQuery(TObject*, bool& canClose) {
    // Only the farewell slide lets the window close; any other close request starts the farewell
    // and is refused.
    if (FormSlide->CurrentForm() == Slide4) {
        canClose = true;
        return;
    }
    StartFarewell();
    canClose = false;
}

// ---- the slideshow

void TMain::FormShow(TObject*) {
    FormSlide->SetVisible(true);
    FormSlide->ShowForm(Slide1);
    FormSlide->SetSlideEffect(TAHMSlideeffects::efDripVertical);
}

void ResumeSlideshow() {
    // Guarded so it can be called before the window or the slide container exists.
    if (!Main || !Main->FormSlide) return;
    TForm* current = Main->FormSlide->CurrentForm();
    if (!current) return;
    if (current == Slide1)
        Slide1->Timer1->SetEnabled(true);
    else if (current == Slide2)
        Slide2->Timer1->SetEnabled(true);
    else if (current == Slide3)
        Slide3->Timer1->SetEnabled(true);
}

// ---- the image buttons

void TMain::InstallButtonClick(TObject*) {
    // The slides stop while the wizard covers them.
    DisableSlideTimers();
    InstallPanel1->Show();
}

void TMain::StartFarewell() {
    InstallPanel1->Hide();
    InstallPanel2->Hide();
    InstallPanel3->Hide();
    DisableSlideTimers();
    FormSlide->ShowForm(Slide4);
}

void TMain::ExitButtonClick(TObject*) { StartFarewell(); }

void TMain::MainPicMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    // The capture that the press took is released before BeginUserMove starts.
    SetMouseCapture(false);
    BeginUserMove();
}

// ---- the keyboard

void TMain::FormKeyDown(TObject*, unsigned& key, TShiftState shift) {
    // A zeroed key no longer reaches the focused control.
    if (FKeys.KeyDown(key, shift)) key = 0;
}

// Also run on each typed character, so a field covered by a later page is not typed into.
void TMain::FormKeyPress(TObject*, char&) { FKeys.ReleaseCoveredFocus(); }

void TMain::ChooseDirEnter(TObject*) { FKeys.FieldEntered(); }

// ---- the wizard

void TMain::Nextbut1Click(TObject*) { InstallPanel2->Show(); }

void TMain::Backbut1Click(TObject*) {
    // Leaving page 1 returns to rest, where the slideshow goes on.
    InstallPanel1->Hide();
    ResumeSlideshow();
}

// Page 1 shows again, since page 2 lies inside it.
void TMain::Backbut2Click(TObject*) { InstallPanel2->Hide(); }

void TMain::Nextbut2Click(TObject*) {
    bool directoryReady = false;
    // Page 3 opens on every way out, also when the test or the creation raised an error.
    struct TOpenPage3 {
        TMain& main;
        bool& ready;
        ~TOpenPage3() {
            if (ready) main.BackBut3->SetCaption(BackCaption);
            main.FileName->SetCaption("");
            main.ArcName->SetCaption("");
            main.FileProgress->SetPercentage(0);
            main.TotalProgress->SetPercentage(0);
            main.InstallPanel3->Show();
        }
    } openPage3{*this, directoryReady};

    const std::string directory = ChooseDir->Text();
    // An existing directory needs no question: ready, and page 3 opens with Back.
    if (platform::DirectoryExists(directory)) {
        directoryReady = true;
        return;
    }
    if (Application->MessageBox(CreateDirectoryText, CreateDirectoryCaption, MB_YESNO | MB_ICONINFORMATION) ==
        IDYES) {
        // Only the last component is made; the result is not looked at.
        platform::CreateDirectory(directory);
        directoryReady = true;
    }
}

void TMain::Nextbut3Click(TObject*) {
    // Ignored until FormCreate has made the session.
    if (FSession) FSession->Install(ChooseDir->Text());
}

void TMain::BackBut3Click(TObject*) {
    InstallPanel3->Hide();
    // Page 3 is hidden before the session is told to cancel.
    if (FSession) FSession->Cancel();
}

// ---- what the core and the extraction driver use

void TMain::InstallStarted() {
    // Next is disabled so the button cannot start a second install, and Back becomes Cancel.
    Nextbut3->SetEnabled(false);
    BackBut3->SetCaption(CancelCaption);
}
void TMain::ShowEntry(const std::string& name) { FileName->SetCaption(name); }
void TMain::ShowVolume(const std::string& fileName) { ArcName->SetCaption(fileName); }
void TMain::ShowEntryProgress(int percentage) { FileProgress->SetPercentage(percentage); }
void TMain::ShowTotalProgress(int percentage) { TotalProgress->SetPercentage(percentage); }
void TMain::ProposeDirectory(const std::string& directory) { ChooseDir->SetText(directory); }
void TMain::Terminate() { Application->Terminate(); }
// The driver pumps at every data report of the engine. Input is handled each time; timers and
// painting at most every PumpPaintIntervalMs of the application's clock, so that painting the
// gauges does not slow the install down.
void TMain::ProcessMessages() {
    const std::uint64_t now = Application->NowMs();
    // The first call always does a full pump. With the last full pump at 100, a call at 115
    // handles only input; a call at 120 does a full pump and records 120.
    if (!FLastPumpPaintMs || now - *FLastPumpPaintMs >= PumpPaintIntervalMs) {
        FLastPumpPaintMs = now;
        Application->ProcessMessages();
    } else {
        Application->ProcessInput();
    }
}

void TMain::ReturnToStart() {
    // Re-enables the Next that InstallStarted disabled, and hides every page, back to rest.
    Nextbut3->SetEnabled(true);
    InstallPanel1->Hide();
    InstallPanel2->Hide();
    InstallPanel3->Hide();
    ResumeSlideshow();
}

void TMain::ShowMessage(const std::string& text, const std::string& caption, core::MessageIcon icon) {
    // Once the window's close was allowed, what an install still running reports (its own cancel)
    // is not shown.
    if (FSession && (FSession->CurrentPhase() == core::InstallSession::Phase::Closing || FSession->Closed())) return;
    // Any icon but Error is shown as information.
    const unsigned flags = MB_OK | (icon == core::MessageIcon::Error ? MB_ICONERROR : MB_ICONINFORMATION);
    Application->MessageBox(text, caption, flags);
}

} // namespace ui
