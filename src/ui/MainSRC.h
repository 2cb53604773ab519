#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/InstallSession.h"
#include "core/InstallerWindow.h"
#include "toolkit/base/Form.h"
#include "ui/MainKeys.h"

namespace toolkit {
class TPanel;
class TLabel;
class TMemo;
class TSpeedButton;
class TAHMGauge;
class TAHMFormSlide;
class TAHMFolderLookup;
} // namespace toolkit
namespace layers {
class TImageLayer;
class TButtonLayer;
} // namespace layers

namespace ui {

class TPlasmaForm;

// The main window: the skin cut to its outline, three image buttons, the slide container and the
// three-page install wizard. Its look comes from its stored description; its handlers run the
// wizard and send the install session its intents (install, cancel, close); the session (start-up,
// close sequence, the install) answers through core::InstallerWindow.
class TMain : public toolkit::TForm, public core::InstallerWindow {
public:
    explicit TMain(toolkit::TComponent* owner);
    ~TMain() override;

    static const toolkit::TClassInfo& StaticClassInfo();
    const toolkit::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // ---- controls of the description, by name
    TPlasmaForm* MainRegion = nullptr;
    layers::TImageLayer* MainPic = nullptr;
    layers::TButtonLayer* InstallButton = nullptr;
    layers::TButtonLayer* ExitButton = nullptr;
    layers::TButtonLayer* ReadNFOButton = nullptr;
    toolkit::TPanel* Main2 = nullptr;
    TPlasmaForm* Region2 = nullptr;
    toolkit::TAHMFormSlide* FormSlide = nullptr;
    toolkit::TPanel* InstallPanel1 = nullptr;
    toolkit::TSpeedButton* Nextbut1 = nullptr;
    toolkit::TSpeedButton* Backbut1 = nullptr;
    toolkit::TMemo* Memo1 = nullptr;
    toolkit::TPanel* InstallPanel2 = nullptr;
    toolkit::TLabel* Label1 = nullptr;
    toolkit::TLabel* Label2 = nullptr;
    toolkit::TLabel* Label3 = nullptr;
    toolkit::TSpeedButton* Nextbut2 = nullptr;
    toolkit::TSpeedButton* Backbut2 = nullptr;
    toolkit::TAHMFolderLookup* ChooseDir = nullptr;
    toolkit::TPanel* InstallPanel3 = nullptr;
    toolkit::TLabel* Label6 = nullptr;
    toolkit::TSpeedButton* Nextbut3 = nullptr;
    toolkit::TSpeedButton* BackBut3 = nullptr;
    toolkit::TAHMGauge* FileProgress = nullptr;
    toolkit::TAHMGauge* TotalProgress = nullptr;
    toolkit::TLabel* Label4 = nullptr;
    toolkit::TLabel* FileName = nullptr;
    toolkit::TLabel* ArcName = nullptr;

    // ---- handlers
    void FormCreate(toolkit::TObject* sender);
    void FormShow(toolkit::TObject* sender);
    void FormCloseQuery(toolkit::TObject* sender, bool& canClose);
    void FormClose(toolkit::TObject* sender, toolkit::TCloseAction& action);
    void InstallButtonClick(toolkit::TObject* sender);
    void ExitButtonClick(toolkit::TObject* sender);
    void Nextbut1Click(toolkit::TObject* sender);
    void Backbut1Click(toolkit::TObject* sender);
    void Nextbut2Click(toolkit::TObject* sender);
    void Backbut2Click(toolkit::TObject* sender);
    void Nextbut3Click(toolkit::TObject* sender);
    void BackBut3Click(toolkit::TObject* sender);
    void MainPicMouseDown(toolkit::TObject* sender, toolkit::TMouseButton button, toolkit::TShiftState shift, int x,
                          int y);
    // The window sees every key first (KeyPreview): the wizard's keys press its buttons.
    void FormKeyDown(toolkit::TObject* sender, unsigned& key, toolkit::TShiftState shift);
    void FormKeyPress(toolkit::TObject* sender, char& key);
    void ChooseDirEnter(toolkit::TObject* sender);

    // ---- core::InstallerWindow
    void InstallStarted() override;
    void ShowEntry(const std::string& name) override;
    void ShowVolume(const std::string& fileName) override;
    void ShowEntryProgress(int percentage) override;
    void ShowTotalProgress(int percentage) override;
    void ReturnToStart() override;
    void ShowMessage(const std::string& text, const std::string& caption, core::MessageIcon icon) override;
    void ProcessMessages() override;
    void ProposeDirectory(const std::string& directory) override;
    void Terminate() override;

    // The install session of this run (start-up, close sequence, the install), null before FormCreate.
    core::InstallSession* Session() const { return FSession.get(); }
    const TMainKeys& Keys() const { return FKeys; }

private:
    // Hides the wizard, stops slides 1 to 3 and brings in the farewell slide.
    void StartFarewell();

    std::unique_ptr<core::InstallSession> FSession;
    TMainKeys FKeys{*this};
    // When the install's message pump last painted, on the application's clock.
    std::optional<std::uint64_t> FLastPumpPaintMs;
};

// The main window while it exists.
extern TMain* Main;

// Starts again the timer of the slide the container shows (1, 2 or 3); nothing for the farewell
// slide or before the first slide was shown.
void ResumeSlideshow();

// The setup package the next main window starts from: by default (nullopt) the one appended to
// this program; tests name a program file of their own.
void UsePackageSource(std::optional<core::PackageSource> source);

// The log the next main window's session writes (--log), or none; borrowed, it must outlive the window.
void UseInstallLog(core::InstallLog* log);

// The run's temporary folder, ending in a separator, that the main window's session made; empty when
// there is none (no main window, or the engine did not load and the folder is gone).
std::string RunTempDir();

} // namespace ui
