/*
 * Runs one installer session around the window. RunStartUp stages the engine and music libraries
 * into a new temporary folder, unpacks the setup package with the driver and reads kuv.ini.
 * Install and Check pass the release through ReleaseMayBeInstalled and then the driver, and Close
 * stops the music and removes the staged files and the folder. Every report goes through
 * progress_, which is the window itself or a LoggedProgress wrapped around it. A Close that
 * arrives while the driver runs only requests a cancel, and RunPendingClose finishes it once the
 * driver returns.
 */
#include "core/InstallSession.h"

#include "core/DefaultRoot.h"
#include "core/IniFile.h"
#include "core/MessageTables.h"
#include "core/PackageCopy.h"
#include "core/ReleaseCheck.h"
#include "core/ResourceStaging.h"
#include "core/TempFileDeletion.h"
#include "platform/ExecutablePath.h"
#include "platform/Files.h"
#include "platform/TempFile.h"

#include <stdexcept>
#include <vector>

namespace core {

namespace {

template <typename Function>
Function ResolveAs(const platform::Library& library, const char* name) {
    // The caller must name the entry point's true function type, since the cast checks nothing;
    // callers test the result for null before calling it.
    return reinterpret_cast<Function>(library.Resolve(name));
}

std::string DirectoryOf(const std::string& path) {
    std::size_t separator = path.find_last_of(platform::PathSeparators);
    // The separator is kept, so "dir/setup.exe" gives "dir/", and a bare "setup.exe" gives "",
    // which leaves the archive name relative to the working directory.
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::optional<LoggedProgress> LoggedThrough(InstallProgress& shown, InstallLog* log) {
    if (!log) return std::nullopt;
    // Built in place, bound to shown and to *log.
    return std::optional<LoggedProgress>(std::in_place, shown, *log);
}

} // namespace

// Member order matters here: loggedProgress_ is declared before progress_, so it already exists
// when progress_ binds to it, and the deleted copy keeps that reference pointing at this object's
// own member.
InstallSession::InstallSession(InstallerWindow& window, InstallLog* log)
    : window_(window), log_(log), loggedProgress_(LoggedThrough(window, log)),
      progress_(loggedProgress_ ? static_cast<InstallProgress&>(*loggedProgress_) : window) {}

InstallSession::InstallSession(InstallerWindow& window, PackageSource package, InstallLog* log)
    : InstallSession(window, log) {
    // Assigned after delegating; Package() prefers it to the running executable.
    package_ = std::move(package);
}

InstallSession::~InstallSession() = default;

PackageSource InstallSession::Package() const {
    if (package_) return *package_;
    return {platform::ExecutablePath(), ProgramPackageLocation()};
}

std::string InstallSession::ArchivePath() const { return DirectoryOf(Package().executablePath) + archiveFileName_; }

void InstallSession::Log(const std::string& text) {
    if (log_) log_->Write(text);
}

void InstallSession::RunStartUp(bool withMusic) {
    Log("start " + Package().executablePath);
    StageLibraries();
    // EngineDidNotLoad has already shown its box and removed the staged files.
    if (!EngineLoaded()) return;
    std::vector<std::byte> packageBuffer(PackageBufferSize);
    CopySetupPackage(packageBuffer);
    LoadSetup();
    // A close asked for during the quiet unpack has already run inside LoadSetup, and the music
    // must not start after it.
    if (Closed()) return;
    if (withMusic) StartMusic();
}

void InstallSession::Cancel() {
    // Only a running install can be cancelled; a second Cancel during Cancelling does nothing.
    if (phase_ != Phase::Installing) return;
    Log("cancel requested");
    cancel_.Request();
    phase_ = Phase::Cancelling;
}

void InstallSession::Close() {
    if (phase_ == Phase::Closed) return;
    if (ExtractionRunning()) {
        // The install stops at its next data report; the close follows when the driver is out.
        cancel_.Request();
        closePending_ = true;
        phase_ = Phase::Closing;
        return;
    }
    // Reached directly, or through RunPendingClose once the driver has returned; the Closed phase
    // then makes every later call a no-op.
    closePending_ = false;
    StopMusic();
    RemoveTempFiles();
    phase_ = Phase::Closed;
}

void InstallSession::RunPendingClose() {
    if (closePending_) Close();
}

void InstallSession::StageLibraries() {
    const auto systemTempDir = platform::SystemTempDirectory();
    // Both failures throw before anything is staged, so there is nothing to remove.
    if (!systemTempDir)
        throw std::runtime_error("The temporary directory's path is longer than " +
                                 std::to_string(platform::MaxTempPathLength) + " characters");
    tempFolder_ = platform::TempFolder::Make();
    if (!tempFolder_) throw std::runtime_error("Cannot create a temporary directory in " + *systemTempDir);
    engineTempFile_ = StageResource(TempDir(), "ace", "ENGINE", "UNACE");
    musicTempFile_ = StageResource(TempDir(), "bas", "DLL", "MUSIC");

    engineLibrary_ = AceEngineLibrary::Load(engineTempFile_);
    if (!engineLibrary_) {
        EngineDidNotLoad();
        return;
    }
    // Made only when the engine loaded; Run and LoadSetup test for it.
    driver_.emplace(engineLibrary_->EntryPoints(), progress_, cancel_);
}

void InstallSession::EngineDidNotLoad() {
    progress_.ShowMessage(EngineLoadFailureText, ErrorCaption, MessageIcon::Error);
    // The close sequence does not run on this path, so the staged files and their folder go now.
    platform::DeleteFile(engineTempFile_);
    platform::DeleteFile(musicTempFile_);
    tempFolder_.reset();
    engineTempFile_.clear();
    musicTempFile_.clear();
    window_.Terminate();
}

void InstallSession::CopySetupPackage(std::span<std::byte> buffer) {
    PackageSource package = Package();
    packageTempFile_ = platform::CreateTempFile(TempDir(), "set");
    CopyPackageFile(package.executablePath, package.location, packageTempFile_, buffer);
}

void InstallSession::LoadSetup() {
    const std::string tempDir = TempDir();
    if (driver_) {
        // A Close that arrives during this unpack is deferred, and RunPendingClose runs it as soon
        // as the call returns.
        driver_->ExtractArchive(packageTempFile_, tempDir, ExtractionMode::Quiet);
        RunPendingClose();
    }
    // Read whatever the unpack achieved: a configuration that did not arrive reads "ERROR".
    const std::string section = "KUV_INSTALLER";
    const std::string missing = "ERROR";
    // With no folder, or with no kuv.ini in it, all three values read "ERROR".
    IniFile configuration = tempDir.empty() ? IniFile(std::string()) : IniFile::Load(tempDir + "kuv.ini");
    archiveFileName_ = configuration.ReadString(section, "Archive_FileName", missing);
    installDirectory_ = configuration.ReadString(section, "Install_Directory", missing);
    numberOfZips_ = configuration.ReadString(section, "Number_Of_Zips", missing);
    // A missing Install_Directory proposes the default root followed by "ERROR".
    window_.ProposeDirectory(DefaultRoot() + installDirectory_);
}

void InstallSession::StartMusic() {
    musicLibrary_ = platform::Library::Load(musicTempFile_);
    // The music is not essential: without the library or an entry point the installer runs silently.
    if (!musicLibrary_) return;
    music_.Init = ResolveAs<TBassmodInit>(*musicLibrary_, BASSMOD_INIT_NAME);
    music_.MusicLoad = ResolveAs<TBassmodMusicLoad>(*musicLibrary_, BASSMOD_MUSICLOAD_NAME);
    music_.MusicPlay = ResolveAs<TBassmodMusicPlay>(*musicLibrary_, BASSMOD_MUSICPLAY_NAME);
    const std::string module = TempDir() + "kuv.xm";
    if (music_.Init) music_.Init(BASSMOD_DEFAULT_DEVICE, 44100, 0);
    if (music_.MusicLoad) music_.MusicLoad(0, module.c_str(), 0, 0, BASSMOD_MUSIC_RAMP | BASSMOD_MUSIC_LOOP);
    if (music_.MusicPlay) music_.MusicPlay();
}

void InstallSession::StopMusic() {
    if (!musicLibrary_) return;
    // Resolved only now, against the library that StartMusic loaded.
    music_.MusicStop = ResolveAs<TBassmodMusicStop>(*musicLibrary_, BASSMOD_MUSICSTOP_NAME);
    music_.MusicFree = ResolveAs<TBassmodMusicFree>(*musicLibrary_, BASSMOD_MUSICFREE_NAME);
    if (music_.MusicStop) music_.MusicStop();
    if (music_.MusicFree) music_.MusicFree();
    // Cleared before the library goes, so no entry point into an unloaded library is kept.
    music_ = {};
    musicLibrary_.reset();
}

void InstallSession::RemoveTempFiles() {
    // The driver goes before the engine is unloaded, as the member note requires.
    driver_.reset();
    if (engineLibrary_) engineLibrary_->Unload();
    engineLibrary_.reset();

    // Each staged path that was set is deleted; a file never staged has an empty path and is
    // skipped.
    for (const std::string* staged : {&engineTempFile_, &packageTempFile_, &musicTempFile_})
        if (!staged->empty()) platform::DeleteFile(*staged);
    // Without a temporary folder nothing was unpacked, and a bare name would reach the working
    // directory instead.
    const std::string tempDir = TempDir();
    if (!tempDir.empty())
        for (std::string_view name : UnpackedFileNames) DeleteFileIgnoringCase(tempDir, name);
    // Then the folder itself, with anything else the package may have unpacked into it.
    tempFolder_.reset();
}

bool InstallSession::ReleaseMayBeInstalled(const std::string& destination) {
    const ReleaseScan scan = ScanRelease(ArchivePath());
    if (const std::optional<std::string> refusal = RefusalText(scan)) {
        // The detail goes first, so a log records which file failed and why before the modal box
        // waits.
        progress_.Explain(scan.detail);
        progress_.ShowMessage(*refusal, ErrorCaption, MessageIcon::Error);
        // A refusal for lack of space, below, skips this and leaves the wizard on its page.
        progress_.ReturnToStart();
        return false;
    }
    if (destination.empty()) return true; // a check writes nothing
    // Where the free space cannot be told (no such directory yet), the engine reports what fails.
    const std::uint64_t needed = SpaceNeeded(scan.entries);
    const std::optional<std::uint64_t> free = platform::FreeDiskSpace(destination);
    // For example, 500 bytes needed with 300 free is refused; when the free space is unknown, the
    // install goes on.
    if (free && needed > *free) {
        progress_.ShowMessage(NotEnoughSpaceText(destination, needed, *free), ErrorCaption, MessageIcon::Error);
        return false;
    }
    return true;
}

InstallOutcome InstallSession::Install(const std::string& destination) { return Run(destination, false); }

InstallOutcome InstallSession::Check() { return Run(std::string(), true); }

InstallOutcome InstallSession::Run(const std::string& destination, bool check) {
    if (!driver_) {
        progress_.ShowMessage(EngineLoadFailureText, ErrorCaption, MessageIcon::Error);
        progress_.ReturnToStart();
        return InstallOutcome::Failed;
    }
    // An Install or Check while another runs or is cancelling, or any call after Close, fails
    // without touching the driver.
    if (phase_ != Phase::Idle) return InstallOutcome::Failed;
    Log(check ? "check " + ArchivePath() : "destination " + destination);
    // An empty destination is the driver's to report.
    if ((check || !destination.empty()) && !ReleaseMayBeInstalled(destination)) {
        Log("refused");
        return InstallOutcome::Refused;
    }
    phase_ = Phase::Installing;
    const RunOutcome run = check ? driver_->Check(ArchivePath(), numberOfZips_)
                                 : driver_->Install(ArchivePath(), destination, numberOfZips_);
    // Idle is restored before RunPendingClose, so a close asked for during the run moves the phase
    // from Idle to Closed instead of being overwritten afterwards; a cancelled run also ends in
    // Idle.
    phase_ = Phase::Idle;
    RunPendingClose();
    switch (run) {
    // A successful check also returns Installed.
    case RunOutcome::Succeeded: Log(check ? "checked" : "installed"); return InstallOutcome::Installed;
    case RunOutcome::Cancelled: Log("cancelled"); return InstallOutcome::Cancelled;
    case RunOutcome::Failed: Log("failed"); return InstallOutcome::Failed;
    }
    // Reached only for a RunOutcome value outside the three cases.
    return InstallOutcome::Failed;
}

} // namespace core
