#pragma once

#include "core/AceEngineLibrary.h"
#include "core/CancelRequest.h"
#include "core/ExtractionDriver.h"
#include "core/InstallLog.h"
#include "core/InstallerWindow.h"
#include "core/PackageLocation.h"
#include "interfaces/Bassmod.h"
#include "platform/TempDirectory.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace core {

// The file that carries the setup package and where in it the package lies.
struct PackageSource {
    std::string executablePath;
    PackageLocation location;
};

// The five entry points of the music library; the last two are resolved only when the music stops.
struct MusicEntryPoints {
    TBassmodInit Init = nullptr;
    TBassmodMusicLoad MusicLoad = nullptr;
    TBassmodMusicPlay MusicPlay = nullptr;
    TBassmodMusicStop MusicStop = nullptr;
    TBassmodMusicFree MusicFree = nullptr;
};

// How an install ended, as the exit code of an unattended install tells it.
enum class InstallOutcome { Installed, Failed, Cancelled, Refused };

// One run of the installer, and the install it may make: its phase, the user's cancel request, a
// close asked for while an install runs, and the run's own temporary folder (made at start-up,
// removed once by the close sequence or when the engine does not load). It holds the start-up and
// close sequences (the carried libraries staged into the temporary folder and loaded from there,
// the setup package copied out of the program file and unpacked, the configuration, the music) and
// the install: the checks before the first byte, then the extraction driver.
//
// The window (or the console of an unattended install) sends it intents: Install, Cancel, Close. It
// answers only through InstallerWindow, its InstallProgress part logged when a log is given.
class InstallSession {
public:
    enum class Phase {
        Idle,       // no install runs
        Installing, // the driver is extracting
        Cancelling, // the user asked to stop; the driver stops at its next data report
        Closing,    // the close was asked for during an install: it runs once the install has ended
        Closed,     // the close sequence has run
    };

    // The package appended to the running executable, located by its PackageOffset and PackageLength.
    explicit InstallSession(InstallerWindow& window, InstallLog* log = nullptr);
    // The package of another file, for tests; the release archive is looked for beside that file.
    InstallSession(InstallerWindow& window, PackageSource package, InstallLog* log = nullptr);
    InstallSession(const InstallSession&) = delete;
    InstallSession& operator=(const InstallSession&) = delete;
    // Unloads what is still loaded and removes the temporary folder if the close did not.
    ~InstallSession();

    // The start-up sequence: StageLibraries, CopySetupPackage, LoadSetup, StartMusic (left out when
    // withMusic is false). When the engine does not load it shows "Cannot Load Extracting Engine",
    // removes the two staged files and the temporary folder, asks the loop to end and stops. An
    // error of a step (std::exception) ends the sequence there and goes on to the caller, whose
    // standard error box shows its text.
    void RunStartUp(bool withMusic = true);

    // ---- intents
    // Install the release beside the program into destination: checks every volume and the free
    // space first, then extracts (a visible run, reported to the user). Without a loaded engine it
    // says so. A refusal of the free space leaves the wizard where it is (page 3); every other end
    // returns it to the start.
    InstallOutcome Install(const std::string& destination);
    // Test every entry of the release (its CRC) through the engine, writing nothing; the volumes are
    // checked first as for Install.
    InstallOutcome Check();
    // Stop the install in progress at its next data report; nothing when none runs.
    void Cancel();
    // The close sequence: StopMusic, RemoveTempFiles, once. During an install it cancels the install
    // and runs as soon as the install has ended.
    void Close();

    // The steps, each on the state below.
    void StageLibraries();
    void CopySetupPackage(std::span<std::byte> buffer);
    void LoadSetup();
    void StartMusic();
    void StopMusic();
    void RemoveTempFiles();

    Phase CurrentPhase() const { return phase_; }
    const CancelRequest& CancelRequested() const { return cancel_; }
    // The run's temporary folder, ending in a separator; empty before start-up and once removed.
    std::string TempDir() const { return tempFolder_ ? tempFolder_->Path() : std::string(); }
    const std::string& EngineTempFile() const { return engineTempFile_; }
    const std::string& PackageTempFile() const { return packageTempFile_; }
    const std::string& ArchiveFileName() const { return archiveFileName_; }
    const std::string& InstallDirectory() const { return installDirectory_; }
    const std::string& NumberOfZips() const { return numberOfZips_; }
    // The release's first volume: the configured archive name beside the program.
    std::string ArchivePath() const;
    bool EngineLoaded() const { return engineLibrary_.has_value() && engineLibrary_->IsLoaded(); }
    bool MusicLoaded() const { return musicLibrary_.has_value() && musicLibrary_->IsLoaded(); }
    // True while an extraction runs (the setup package's too); a close then waits for it.
    bool ExtractionRunning() const { return driver_.has_value() && driver_->Running(); }
    bool Closed() const { return phase_ == Phase::Closed; }

private:
    PackageSource Package() const;
    void EngineDidNotLoad();
    void RunPendingClose();
    // The checks before the first byte; true when the install may go on.
    bool ReleaseMayBeInstalled(const std::string& destination);
    InstallOutcome Run(const std::string& destination, bool check);
    void Log(const std::string& text);

    InstallerWindow& window_;
    InstallLog* log_;
    std::optional<LoggedProgress> loggedProgress_;
    InstallProgress& progress_; // the window, through the log when there is one
    std::optional<PackageSource> package_;

    Phase phase_ = Phase::Idle;
    CancelRequest cancel_;
    bool closePending_ = false;

    std::optional<platform::TempFolder> tempFolder_;
    std::string engineTempFile_;
    std::string musicTempFile_;
    std::string packageTempFile_;
    std::string archiveFileName_;
    std::string installDirectory_;
    std::string numberOfZips_;

    std::optional<AceEngineLibrary> engineLibrary_;
    std::optional<ExtractionDriver> driver_; // after the engine: destroyed before it is unloaded
    std::optional<platform::Library> musicLibrary_;
    MusicEntryPoints music_;
};

// The text of the box shown when the archive engine cannot be loaded.
inline const std::string EngineLoadFailureText = "Cannot Load Extracting Engine";

} // namespace core
