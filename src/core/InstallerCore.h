#pragma once

#include "core/AceEngineLibrary.h"
#include "interfaces/Bassmod.h"
#include "core/ExtractionDriver.h"
#include "core/InstallerWindow.h"
#include "core/PackageLocation.h"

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

// The installer's process-wide state and its start-up and close sequences: the two carried libraries
// staged into this run's own temporary directory and loaded from there, the setup package copied out of the
// program file and unpacked, the configuration, the music, and the temporary-file set and its
// directory removed at close. The main window owns one for the whole run and is reached only through InstallerWindow.
class InstallerCore {
public:
    // The package appended to the running executable, located by its PackageOffset and PackageLength.
    explicit InstallerCore(InstallerWindow& window);
    // The package of another file, for tests; the release archive is looked for beside that file.
    InstallerCore(InstallerWindow& window, PackageSource package);
    InstallerCore(const InstallerCore&) = delete;
    InstallerCore& operator=(const InstallerCore&) = delete;
    // Unloads what is still loaded; deletes no file (that is the close sequence's work).
    ~InstallerCore();

    // The start-up sequence: StageLibraries, CopySetupPackage, LoadSetup, StartMusic. When the engine
    // does not load it shows "Cannot Load Extracting Engine", removes the two staged files and the
    // temporary directory, asks the loop to end and stops. An error of a step (std::exception) ends
    // the sequence there and goes on to the caller, whose standard error box shows its text.
    void RunStartUp();
    // The close sequence: StopMusic, RemoveTempFiles. Runs once. Called while an install is inside
    // the engine, it waits: it runs as soon as that install has ended.
    void RunClose();

    // The steps, each on the state below.
    void StageLibraries();
    void CopySetupPackage(std::span<std::byte> buffer);
    void LoadSetup();
    void StartMusic();
    void StopMusic();
    void RemoveTempFiles();

    // The Install button: extracts the configured archive, beside the executable, into destination
    // (a visible run, reported to the user). Without a loaded engine it says so.
    void Install(const std::string& destination);

    const std::string& TempDir() const { return tempDir_; }
    const std::string& EngineTempFile() const { return engineTempFile_; }
    const std::string& MusicTempFile() const { return musicTempFile_; }
    const std::string& PackageTempFile() const { return packageTempFile_; }
    const std::string& ArchiveFileName() const { return archiveFileName_; }
    const std::string& InstallDirectory() const { return installDirectory_; }
    const std::string& NumberOfZips() const { return numberOfZips_; }
    bool EngineLoaded() const { return engineLibrary_.has_value() && engineLibrary_->IsLoaded(); }
    bool MusicLoaded() const { return musicLibrary_.has_value() && musicLibrary_->IsLoaded(); }
    // True while an extraction runs; the close then waits for it.
    bool ExtractionRunning() const { return driver_.has_value() && driver_->Running(); }
    bool Closed() const { return closed_; }

private:
    PackageSource Package() const;
    void EngineDidNotLoad();
    void RunPendingClose();

    InstallerWindow& window_;
    std::optional<PackageSource> package_;

    std::string tempDir_;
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

    bool closePending_ = false;
    bool closed_ = false;
};

// The text of the box shown when the archive engine cannot be loaded.
inline const std::string EngineLoadFailureText = "Cannot Load Extracting Engine";

} // namespace core
