/*
 * Runs the installer's start-up, close and install straight through the window, with no log, phase
 * or cancel request. RunStartUp stages the engine and the music, unpacks the setup package into
 * tempDir_ and reads kuv.ini. RunClose stops the music and deletes what was staged, and Install
 * hands the release beside the program to the driver. closePending_ and closed_ tie these
 * together: a close that arrives during an extraction is only recorded, and RunPendingClose runs
 * it once the driver returns.
 */
#include "core/InstallerCore.h"

#include "core/DefaultRoot.h"
#include "core/IniFile.h"
#include "core/MessageTables.h"
#include "core/PackageCopy.h"
#include "core/ResourceStaging.h"
#include "core/TempFileDeletion.h"
#include "platform/ExecutablePath.h"
#include "platform/Files.h"
#include "platform/TempDirectory.h"
#include "platform/TempFile.h"

#include <stdexcept>
#include <vector>

namespace core {

namespace {

template <typename Function>
Function ResolveAs(const platform::Library& library, const char* name) {
    return reinterpret_cast<Function>(library.Resolve(name));
}

std::string DirectoryOf(const std::string& path) {
    std::size_t separator = path.find_last_of(platform::PathSeparators);
    // The separator is kept: "dir/setup.exe" gives "dir/", and a bare name gives "", which leaves
    // the archive name relative to the working directory.
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

} // namespace

InstallerCore::InstallerCore(InstallerWindow& window) : window_(window) {}

InstallerCore::InstallerCore(InstallerWindow& window, PackageSource package)
    : window_(window), package_(std::move(package)) {}

InstallerCore::~InstallerCore() = default;

PackageSource InstallerCore::Package() const {
    if (package_) return *package_;
    return {platform::ExecutablePath(), ProgramPackageLocation()};
}

void InstallerCore::RunStartUp() {
    StageLibraries();
    // When the engine fails to load, EngineDidNotLoad has already cleaned up and asked the window
    // to terminate.
    if (!EngineLoaded()) return;
    std::vector<std::byte> packageBuffer(PackageBufferSize);
    CopySetupPackage(packageBuffer);
    LoadSetup();
    // A close recorded during the quiet unpack has already run, so the music is not started
    // afterwards.
    if (closed_) return;
    StartMusic();
}

void InstallerCore::RunClose() {
    if (closed_) return;
    // Nothing here stops the running extraction; the close simply waits until the driver returns.
    if (ExtractionRunning()) {
        closePending_ = true;
        return;
    }
    closePending_ = false;
    StopMusic();
    RemoveTempFiles();
    // Later calls return at once, so the close sequence runs only once.
    closed_ = true;
}

void InstallerCore::RunPendingClose() {
    if (closePending_) RunClose();
}

void InstallerCore::StageLibraries() {
    const auto systemTempDir = platform::SystemTempDirectory();
    if (!systemTempDir)
        throw std::runtime_error("The temporary directory's path is longer than " +
                                 std::to_string(platform::MaxTempPathLength) + " characters");
    const auto tempDir = platform::TempDirectory();
    if (!tempDir) throw std::runtime_error("Cannot create a temporary directory in " + *systemTempDir);
    // Kept, because every later step and the deletion of unpacked files build their paths from
    // tempDir_.
    tempDir_ = *tempDir;
    engineTempFile_ = StageResource(tempDir_, "ace", "ENGINE", "UNACE");
    musicTempFile_ = StageResource(tempDir_, "bas", "DLL", "MUSIC");

    engineLibrary_ = AceEngineLibrary::Load(engineTempFile_);
    if (!engineLibrary_) {
        EngineDidNotLoad();
        return;
    }
    // Made only when the engine loaded; Install and LoadSetup test for it.
    driver_.emplace(engineLibrary_->EntryPoints(), window_);
}

void InstallerCore::EngineDidNotLoad() {
    window_.ShowMessage(EngineLoadFailureText, ErrorCaption, MessageIcon::Error);
    // The close sequence does not run on this path, so the staged files go now.
    platform::DeleteFile(engineTempFile_);
    platform::DeleteFile(musicTempFile_);
    platform::RemoveTempDirectory();
    // The staged paths are cleared, so a later RemoveTempFiles skips them.
    engineTempFile_.clear();
    musicTempFile_.clear();
    window_.Terminate();
}

void InstallerCore::CopySetupPackage(std::span<std::byte> buffer) {
    PackageSource package = Package();
    packageTempFile_ = platform::CreateTempFile(tempDir_, "set");
    CopyPackageFile(package.executablePath, package.location, packageTempFile_, buffer);
}

void InstallerCore::LoadSetup() {
    if (driver_) {
        // A close asked for during this unpack waits and runs right after the call returns.
        driver_->ExtractArchive(packageTempFile_, tempDir_, ExtractionMode::Quiet);
        RunPendingClose();
    }
    // Read whatever the unpack achieved: a configuration that did not arrive reads "ERROR".
    const std::string section = "KUV_INSTALLER";
    const std::string missing = "ERROR";
    // With no directory, or no kuv.ini in it, every key reads "ERROR".
    IniFile configuration = tempDir_.empty() ? IniFile(std::string()) : IniFile::Load(tempDir_ + "kuv.ini");
    archiveFileName_ = configuration.ReadString(section, "Archive_FileName", missing);
    installDirectory_ = configuration.ReadString(section, "Install_Directory", missing);
    numberOfZips_ = configuration.ReadString(section, "Number_Of_Zips", missing);
    // A missing Install_Directory puts "ERROR" after the default root.
    window_.SetChooseDirText(DefaultRoot() + installDirectory_);
}

void InstallerCore::StartMusic() {
    musicLibrary_ = platform::Library::Load(musicTempFile_);
    // The music is not essential: without the library or an entry point the installer runs silently.
    if (!musicLibrary_) return;
    music_.Init = ResolveAs<TBassmodInit>(*musicLibrary_, BASSMOD_INIT_NAME);
    music_.MusicLoad = ResolveAs<TBassmodMusicLoad>(*musicLibrary_, BASSMOD_MUSICLOAD_NAME);
    music_.MusicPlay = ResolveAs<TBassmodMusicPlay>(*musicLibrary_, BASSMOD_MUSICPLAY_NAME);
    const std::string module = tempDir_ + "kuv.xm";
    if (music_.Init) music_.Init(BASSMOD_DEFAULT_DEVICE, 44100, 0);
    if (music_.MusicLoad) music_.MusicLoad(0, module.c_str(), 0, 0, BASSMOD_MUSIC_RAMP | BASSMOD_MUSIC_LOOP);
    if (music_.MusicPlay) music_.MusicPlay();
}

void InstallerCore::StopMusic() {
    if (!musicLibrary_) return;
    // Resolved only at stop, against the library that StartMusic loaded.
    music_.MusicStop = ResolveAs<TBassmodMusicStop>(*musicLibrary_, BASSMOD_MUSICSTOP_NAME);
    music_.MusicFree = ResolveAs<TBassmodMusicFree>(*musicLibrary_, BASSMOD_MUSICFREE_NAME);
    if (music_.MusicStop) music_.MusicStop();
    if (music_.MusicFree) music_.MusicFree();
    // Cleared before unloading, so no pointer into the freed library remains.
    music_ = {};
    musicLibrary_.reset();
}

void InstallerCore::RemoveTempFiles() {
    // The driver goes before the engine is unloaded.
    driver_.reset();
    if (engineLibrary_) engineLibrary_->Unload();
    engineLibrary_.reset();

    for (const std::string* staged : {&engineTempFile_, &packageTempFile_, &musicTempFile_})
        if (!staged->empty()) platform::DeleteFile(*staged);
    // Without a temporary directory nothing was unpacked, and a bare name would reach the working
    // directory instead.
    if (!tempDir_.empty())
        for (std::string_view name : UnpackedFileNames) DeleteFileIgnoringCase(tempDir_, name);
    // Then the run's own directory, with anything else the package may have unpacked into it.
    platform::RemoveTempDirectory();
}

void InstallerCore::Install(const std::string& destination) {
    if (!driver_) {
        window_.ShowMessage(EngineLoadFailureText, ErrorCaption, MessageIcon::Error);
        window_.ReturnToStart();
        return;
    }
    // The archive is the configured name beside the package's executable; without kuv.ini that
    // name is "ERROR".
    driver_->Install(DirectoryOf(Package().executablePath) + archiveFileName_, destination, numberOfZips_);
    // A close requested during the install runs now.
    RunPendingClose();
}

} // namespace core
