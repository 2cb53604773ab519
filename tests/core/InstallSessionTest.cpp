// The start-up and close sequences with the real engine and music library, staged from this
// program's resources, and setup packages appended to a stand-in program file.
#include "TestWindow.h"
#include "support/SetupPackage.h"
#include "TempDirListing.h"
#include "core/InstallSession.h"
#include "core/PackageLocation.h"
#include "support/Environment.h"
#include "support/ScratchDirectory.h"

#include <SDL.h>
#include <cstdlib>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// CRLF line ends, no final line end, and keys not in the order they are read.
const std::string StoredIni = "[KUV_INSTALLER]\r\nInstall_Directory=Default\r\nArchive_FileName=kv.ace\r\nNumber_Of_Zips=44";

// The pictures have distinct sizes so a mix-up would show. The module is plain text, yet the
// start-up test still finds music loaded.
std::vector<std::pair<std::string, std::string>> Release(const std::string& ini) {
    return {{"kuv.ini", ini}, {"KUV1.jpg", std::string(3000, '1')}, {"KUV2.jpg", std::string(2000, '2')},
            {"KUV3.jpg", std::string(1000, '3')}, {"kuv.xm", "not really a module"}};
}

// The names the package unpacks into the run's folder, sorted as Listing returns them.
const std::vector<std::string> Unpacked = {"KUV1.jpg", "KUV2.jpg", "KUV3.jpg", "kuv.ini", "kuv.xm"};

// Everything lives in one scratch folder: the temporary folder variable and HOME point into it, so
// start-up and the proposed install path never touch the real ones.
class InstallSessionTest : public testing::Test {
protected:
    ScratchDirectory work;
    fs::path tempDir = work.Path() / "tmp";
    fs::path home = work.Path() / "home";
    std::string program = work.Slashed() + "installer";
    TestWindow window;

    // The dummy audio driver is set before SDL_Init and before the music library opens audio.
    // SDL_Init returns 0 on success.
    void SetUp() override {
        fs::create_directories(tempDir);
        fs::create_directories(home);
        SetEnvironment(TempFolderVariable, tempDir.string().c_str());
        SetEnvironment("HOME", home.string().c_str());
        SetEnvironment("SDL_AUDIODRIVER", "dummy");
        // The installer's window holds SDL for the whole run; the music library only borrows audio.
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0);
    }
    // Only the temporary folder variable is unset; HOME and SDL_AUDIODRIVER stay set.
    void TearDown() override {
        SDL_Quit();
        UnsetEnvironment(TempFolderVariable);
    }

    // A program file of some bytes with the package appended; its location as mkinstaller sets it.
    core::PackageSource WriteProgram(const std::vector<std::uint8_t>& package) {
        // The package starts 5000 filler bytes into the file. Its offset and length are written
        // with PackageNumberText, so start-up can find it there.
        const std::uint32_t offset = 5000;
        std::vector<std::uint8_t> bytes(offset + package.size(), 0x90);
        std::copy(package.begin(), package.end(), bytes.begin() + offset);
        WriteFileBytes(program, bytes);
        return {program, {core::PackageNumberText(offset), core::PackageNumberText(static_cast<std::uint32_t>(package.size()))}};
    }
    core::PackageSource ReleaseProgram(const std::string& ini = StoredIni) {
        return WriteProgram(MakeSetupPackage(work.Path() / "spool.ace", Release(ini)));
    }
    // The shared temporary folder ($TMPDIR), where the run's own folder lives while it runs.
    std::vector<std::string> SharedFiles() const { return Listing(tempDir); }
    // Lists the run's own temporary folder.
    static std::vector<std::string> OwnFiles(const core::InstallSession& core) { return Listing(core.TempDir()); }

    // What the directory field proposes for a configured install directory.
    std::string Proposed(const std::string& directory) const {
#ifdef _WIN32
        return "C:\\Games\\" + directory;
#else
        return home.string() + "/Games/" + directory;
#endif
    }
    // Where the tests install: the folder proposed on Linux, and one in the scratch folder on
    // Windows too, never the machine's own C:\Games.
    std::string InstallFolder(const std::string& directory) const { return (home / "Games" / directory).string(); }
};

// TempDir() ends in a separator, since other tests join it to names with +. So the first
// parent_path() only drops that separator, and the second gives the shared folder: the run's
// folder is a direct child of it. After start-up that folder holds the five unpacked files and
// three temporary files, one each for "ace", "bas" and "set". The package copy holds the program's
// bytes after offset 5000. Close empties the shared folder and unloads both libraries.
TEST_F(InstallSessionTest, StartUpStagesUnpacksReadsAndCloseRemovesEverything) {
    core::InstallSession core(window, ReleaseProgram());
    core.RunStartUp();
    EXPECT_TRUE(window.messages.empty()) << window.Texts().front();
    EXPECT_EQ(window.terminations, 0);
    const fs::path own = core.TempDir();
    EXPECT_EQ(own.parent_path().parent_path(), tempDir);
#ifndef _WIN32
    EXPECT_EQ(fs::status(own).permissions(), fs::perms::owner_all);
#endif
    // The run's own folder is the only entry in the shared folder.
    EXPECT_EQ(SharedFiles().size(), 1u);
    EXPECT_EQ(core.ArchiveFileName(), "kv.ace");
    EXPECT_EQ(core.InstallDirectory(), "Default");
    EXPECT_EQ(core.NumberOfZips(), "44");
    EXPECT_EQ(window.chooseDir, Proposed("Default"));
    EXPECT_TRUE(core.EngineLoaded());
    EXPECT_TRUE(core.MusicLoaded());

    auto files = OwnFiles(core);
    ASSERT_EQ(files.size(), 8u);
    EXPECT_EQ(CountTempNames(files, "ace"), 1);
    EXPECT_EQ(CountTempNames(files, "bas"), 1);
    EXPECT_EQ(CountTempNames(files, "set"), 1);
    for (const auto& name : Unpacked) EXPECT_TRUE(fs::exists(own / name)) << name;
    EXPECT_EQ(FileText(own / "kuv.ini"), StoredIni);
    EXPECT_EQ(fs::path(core.EngineTempFile()).parent_path(), own.parent_path());
    EXPECT_EQ(FileText(core.PackageTempFile()), FileText(program).substr(5000));

    core.Close();
    EXPECT_TRUE(core.Closed());
    EXPECT_FALSE(core.EngineLoaded());
    EXPECT_FALSE(core.MusicLoaded());
    EXPECT_EQ(SharedFiles(), std::vector<std::string>{});
}

// Files left by an earlier run are not touched. This run uses a different folder, and after Close
// the shared listing is exactly what it was before.
TEST_F(InstallSessionTest, AnEarlierRunsLeftFilesStayWhileThisRunUsesAFolderOfItsOwn) {
    // What a run that was killed leaves: its own folder with its files, and files of the old fixed names.
    const fs::path earlier = tempDir / "kuv-Ab12Cd";
    fs::create_directories(earlier);
    for (const fs::path& left : {earlier / "ace1F.TMP", earlier / "kuv.ini", tempDir / "kuv.ini", tempDir / "ace20.TMP"})
        WriteFileBytes(left, {'o', 'l', 'd'});
    const auto before = SharedFiles();

    core::InstallSession core(window, ReleaseProgram());
    core.RunStartUp();
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(core.ArchiveFileName(), "kv.ace");
    EXPECT_NE(fs::path(core.TempDir()).parent_path(), earlier);
    EXPECT_EQ(OwnFiles(core).size(), 8u);
    core.Close();

    EXPECT_EQ(SharedFiles(), before);
    EXPECT_EQ(Listing(earlier), (std::vector<std::string>{"ace1F.TMP", "kuv.ini"}));
    EXPECT_EQ(FileText(tempDir / "kuv.ini"), "old");
}

// Close goes on when files are already gone, and a second Close leaves the session closed.
TEST_F(InstallSessionTest, CloseGoesOnPastFilesAlreadyGone) {
    core::InstallSession core(window, ReleaseProgram());
    core.RunStartUp();
    fs::remove(core.PackageTempFile());
    fs::remove(fs::path(core.TempDir()) / "KUV2.jpg");
    core.Close();
    EXPECT_EQ(SharedFiles(), std::vector<std::string>{});
    core.Close();
    EXPECT_TRUE(core.Closed());
}

// Without the section all three keys read "ERROR", and the directory field proposes a folder named
// "ERROR".
TEST_F(InstallSessionTest, ConfigurationWithoutItsSectionReadsErrorThreeTimes) {
    core::InstallSession core(window, ReleaseProgram("[SOMETHING_ELSE]\r\nArchive_FileName=kv.ace\r\nNumber_Of_Zips=44"));
    core.RunStartUp();
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(core.ArchiveFileName(), "ERROR");
    EXPECT_EQ(core.InstallDirectory(), "ERROR");
    EXPECT_EQ(core.NumberOfZips(), "ERROR");
    EXPECT_EQ(window.chooseDir, Proposed("ERROR"));
    core.Close();
}

TEST_F(InstallSessionTest, BlanksAroundTheVolumeCountAreDropped) {
    core::InstallSession core(window, ReleaseProgram("[kuv_installer]\r\nnumber_of_zips= 44 \r\nArchive_FileName=kv.ace\r\n"));
    core.RunStartUp();
    EXPECT_EQ(core.NumberOfZips(), "44");
    core.Close();
}

// Bytes of no format at all, the same on every run.
std::string Noise(std::size_t size) {
    std::string noise;
    std::uint32_t state = 2463534242u;
    for (std::size_t i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        noise.push_back(static_cast<char>(state >> 24));
    }
    return noise;
}

// One release whose content is damaged in one way, with what start-up reads from it and what an
// install of kv.ace (one volume, lying beside the program) then reports.
struct DamagedReleaseCase {
    const char* name;
    std::string ini;
    std::string module = "not really a module";
    std::string picture = std::string(1500, 'p'); // each of the three
    std::string archiveFileName = "kv.ace";
    std::string installDirectory = "Default";
    std::string numberOfZips = "1";
    // The gauge value expected after the install, with -1 meaning the gauge was never set.
    int totalProgress = 100; // after the install; -1: the gauge was never set
};

const char* const IniWithoutArchive = "[KUV_INSTALLER]\r\nInstall_Directory=Default\r\nNumber_Of_Zips=1";
const char* const IniWithoutDirectory = "[KUV_INSTALLER]\r\nArchive_FileName=kv.ace\r\nNumber_Of_Zips=1";
const char* const IniWithoutCount = "[KUV_INSTALLER]\r\nInstall_Directory=Default\r\nArchive_FileName=kv.ace";
const char* const OneVolumeIni =
    "[KUV_INSTALLER]\r\nInstall_Directory=Default\r\nArchive_FileName=kv.ace\r\nNumber_Of_Zips=1";

std::string IniWithCount(const std::string& count) {
    return "[KUV_INSTALLER]\r\nInstall_Directory=Default\r\nArchive_FileName=kv.ace\r\nNumber_Of_Zips=" +
           count;
}

// Inherits the fixture's SetUp and TearDown, so each case gets its own scratch folders.
class DamagedReleaseTest : public InstallSessionTest,
                           public testing::WithParamInterface<DamagedReleaseCase> {};

// Start-up shows nothing, whatever the content; what is missing reads "ERROR"; the install reports
// through its usual tables; the close removes everything.
TEST_P(DamagedReleaseTest, StartUpGoesOnAndTheInstallReportsThroughItsTables) {
    // kv.ace is written beside the program only after start-up, so start-up never sees it. With
    // one volume the end of the listing counts one volume done: a total of 1 gives 1/1 = 100, and
    // a total of 2 gives 1/2 = 50. Without an archive name the install looks for a file named
    // "ERROR" beside the program and reports it as not found.
    const DamagedReleaseCase& c = GetParam();
    core::InstallSession core(
        window, WriteProgram(MakeSetupPackage(work.Path() / "spool.ace", {{"kuv.ini", c.ini},
                                                                          {"KUV1.jpg", c.picture},
                                                                          {"KUV2.jpg", c.picture},
                                                                          {"KUV3.jpg", c.picture},
                                                                          {"kuv.xm", c.module}})));
    core.RunStartUp();
    EXPECT_TRUE(window.messages.empty()) << window.Texts().front();
    EXPECT_EQ(core.ArchiveFileName(), c.archiveFileName);
    EXPECT_EQ(core.InstallDirectory(), c.installDirectory);
    EXPECT_EQ(core.NumberOfZips(), c.numberOfZips);
    EXPECT_EQ(window.chooseDir, Proposed(c.installDirectory));
    EXPECT_TRUE(core.MusicLoaded());
    for (const char* picture : {"KUV1.jpg", "KUV2.jpg", "KUV3.jpg"})
        EXPECT_EQ(FileText(core.TempDir() + picture), c.picture) << picture;

    WriteFileBytes(work.Path() / "kv.ace",
                   MakeSetupPackage(work.Path() / "spool.ace", {{"data.txt", "hello"}}));
    core.Install(InstallFolder(c.installDirectory));
    const std::string expected =
        c.archiveFileName == "kv.ace"
            ? "Extraction successful\r\rRemember, if you like this release please buy it!"
            : "File " + work.Slashed() + c.archiveFileName + " not found";
    EXPECT_EQ(window.Texts(), std::vector<std::string>{expected});
    EXPECT_EQ(window.returnsToStart, 1);
    EXPECT_EQ(window.totalProgress.empty() ? -1 : window.totalProgress.back(),
              c.archiveFileName == "kv.ace" ? c.totalProgress : -1);
    if (c.archiveFileName == "kv.ace") {
        EXPECT_EQ(FileText(InstallFolder(c.installDirectory) + "/data.txt"), "hello");
    }

    // The folder path is taken before Close, so the removed files can be checked afterwards.
    const std::string tempDirOfRun = core.TempDir();
    core.Close();
    EXPECT_TRUE(core.Closed());
    for (const auto& name : Unpacked) EXPECT_FALSE(fs::exists(tempDirOfRun + name)) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Content, DamagedReleaseTest,
    testing::Values(
        DamagedReleaseCase{.name = "IniOfNoise",
                           .ini = Noise(3000),
                           .archiveFileName = "ERROR",
                           .installDirectory = "ERROR",
                           .numberOfZips = "ERROR"},
        DamagedReleaseCase{.name = "IniOfZeroBytes",
                           .ini = "",
                           .archiveFileName = "ERROR",
                           .installDirectory = "ERROR",
                           .numberOfZips = "ERROR"},
        DamagedReleaseCase{
            .name = "WithoutArchiveFileName", .ini = IniWithoutArchive, .archiveFileName = "ERROR"},
        DamagedReleaseCase{
            .name = "WithoutInstallDirectory", .ini = IniWithoutDirectory, .installDirectory = "ERROR"},
        // Without a usable volume total the gauge is left as it was.
        DamagedReleaseCase{.name = "WithoutNumberOfZips",
                           .ini = IniWithoutCount,
                           .numberOfZips = "ERROR",
                           .totalProgress = -1},
        DamagedReleaseCase{
            .name = "NumberOfZipsZero", .ini = IniWithCount("0"), .numberOfZips = "0", .totalProgress = -1},
        DamagedReleaseCase{.name = "NumberOfZipsNegative",
                           .ini = IniWithCount("-4"),
                           .numberOfZips = "-4",
                           .totalProgress = -1},
        DamagedReleaseCase{.name = "NumberOfZipsNotANumber",
                           .ini = IniWithCount("forty-four"),
                           .numberOfZips = "forty-four",
                           .totalProgress = -1},
        DamagedReleaseCase{.name = "NumberOfZipsTooLarge",
                           .ini = IniWithCount("99999999999"),
                           .numberOfZips = "99999999999",
                           .totalProgress = -1},
        DamagedReleaseCase{
            .name = "NumberOfZipsTwo", .ini = IniWithCount("2"), .numberOfZips = "2", .totalProgress = 50},
        DamagedReleaseCase{.name = "ModuleOfNoise", .ini = OneVolumeIni, .module = Noise(5000)},
        DamagedReleaseCase{.name = "ModuleOfZeroBytes", .ini = OneVolumeIni, .module = ""},
        DamagedReleaseCase{.name = "PicturesOfZeroBytes", .ini = OneVolumeIni, .picture = ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The offset points into the filler bytes, so the copied package is reported as not an archive.
// The configuration is never unpacked, so the archive name reads "ERROR". Close still empties the
// shared folder.
TEST_F(InstallSessionTest, PackageOffsetInsideTheProgramIsReportedAsNotAnArchive) {
    auto source = ReleaseProgram();
    source.location.offsetText = "0000100";
    core::InstallSession core(window, source);
    core.RunStartUp();
    EXPECT_EQ(window.Texts(), std::vector<std::string>{core.PackageTempFile() + " is not ACE archive"});
    EXPECT_EQ(window.messages.at(0).caption, "Error");
    EXPECT_EQ(window.returnsToStart, 1);
    EXPECT_EQ(core.ArchiveFileName(), "ERROR");
    EXPECT_EQ(window.chooseDir, Proposed("ERROR"));
    core.Close();
    EXPECT_EQ(SharedFiles(), std::vector<std::string>{});
}

// A length one byte longer than the package reads past the end of the program file. Start-up
// throws "Stream read error" before the directory field is set or music is loaded. The "set"
// temporary file already exists at that point, and Close still removes it.
TEST_F(InstallSessionTest, ShortProgramFileEndsStartUpWithStreamReadError) {
    auto source = ReleaseProgram();
    source.location.lengthText = core::PackageNumberText(core::PackageNumber(source.location.lengthText) + 1);
    core::InstallSession core(window, source);
    try {
        core.RunStartUp();
        ADD_FAILURE() << "start-up went on past a short package";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Stream read error");
    }
    EXPECT_EQ(window.chooseDirSets, 0);
    EXPECT_FALSE(core.MusicLoaded());
    EXPECT_EQ(CountTempNames(OwnFiles(core), "set"), 1);
    core.Close();
    EXPECT_EQ(SharedFiles(), std::vector<std::string>{});
}

// A length above the buffer's limit makes start-up throw before music is loaded; Close still
// empties the shared folder.
TEST_F(InstallSessionTest, PackageLargerThanTheBufferIsRefused) {
    auto source = ReleaseProgram();
    source.location.lengthText = "1000001";
    core::InstallSession core(window, source);
    EXPECT_THROW(core.RunStartUp(), std::runtime_error);
    EXPECT_FALSE(core.MusicLoaded());
    core.Close();
    EXPECT_EQ(SharedFiles(), std::vector<std::string>{});
}

// The entry stored as data\readme.txt is written as data/readme.txt under the install folder. A
// total of 44 volumes with one reached gives 1/44 = 2.27, shown as 2.
TEST_F(InstallSessionTest, InstallExtractsTheConfiguredArchiveBesideTheProgram) {
    core::InstallSession core(window, ReleaseProgram(StoredIni));
    core.RunStartUp();
    auto release = MakeSetupPackage(work.Path() / "spool.ace", {{"data\\readme.txt", "hello"}});
    WriteFileBytes(work.Path() / "kv.ace", release);
    core.Install(InstallFolder("Default"));
    EXPECT_EQ(window.Texts(),
              std::vector<std::string>{"Extraction successful\r\rRemember, if you like this release please buy it!"});
    EXPECT_EQ(FileText(home / "Games/Default/data/readme.txt"), "hello");
    EXPECT_EQ(window.totalProgress, std::vector<int>{2}) << "one volume of 44";
    core.Close();
}

// Close is called from a pump while extraction is running; closedInside makes sure it is called
// only once. The engine stays loaded and the session reports not closed until Install returns. At
// that point the close has happened, the engine is unloaded and the shared folder is empty. The
// 200000-byte entry keeps the run going long enough for pumps to occur during extraction.
TEST_F(InstallSessionTest, CloseDuringAnInstallWaitsUntilTheRunHasEnded) {
    core::InstallSession core(window, ReleaseProgram(StoredIni));
    core.RunStartUp();
    auto release = MakeSetupPackage(work.Path() / "spool.ace", {{"a.bin", std::string(200000, 'a')}});
    WriteFileBytes(work.Path() / "kv.ace", release);
    bool closedInside = false;
    window.onPump = [&] {
        if (!core.ExtractionRunning() || closedInside) return;
        core.Close();
        closedInside = true;
        EXPECT_TRUE(core.EngineLoaded());
        EXPECT_FALSE(core.Closed());
    };
    core.Install(InstallFolder("Default"));
    EXPECT_TRUE(closedInside);
    EXPECT_EQ(window.Texts().size(), 1u);
    EXPECT_TRUE(core.Closed());
    EXPECT_FALSE(core.EngineLoaded());
    EXPECT_EQ(SharedFiles(), std::vector<std::string>{});
}

} // namespace
