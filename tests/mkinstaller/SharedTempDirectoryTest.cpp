// The installer in a temporary folder that other programs share: whatever they left there is never
// read, followed, replaced or deleted, and two installers at once keep apart.
#include "HostRun.h"
#include "support/SetupPackage.h"
#include "support/ScratchDirectory.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Every entry under a folder with what identifies it: a link's target, a file's bytes, or a folder.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    // Keys are paths relative to folder, so two snapshots compare equal only if nothing was added,
    // removed or changed; links are recorded by target, not followed, so the victim's bytes never
    // enter a snapshot.
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).string();
        if (entry.is_symlink()) entries[name] = "link to " + fs::read_symlink(entry.path()).string();
        else if (entry.is_directory()) entries[name] = "folder";
        else entries[name] = "file " + FileText(entry.path());
    }
    return entries;
}

std::string LineStartingWith(const std::string& output, const std::string& start) {
    // The match must follow a newline, so start has to begin a line; callers whose text may start
    // with the wanted line put "\n" in front, as readUntilStarted does.
    const std::size_t at = output.find("\n" + start);
    if (at == std::string::npos) return "";
    const std::size_t from = at + 1 + start.size();
    // The rest of the line after start is returned, or an empty text when no line matches.
    return output.substr(from, output.find('\n', from) - from);
}

class SharedTempDirectoryTest : public testing::Test {
protected:
    ScratchDirectory work;
    fs::path installer = work.Path() / "installer";
    fs::path shared = work.Path() / "tmp";
    fs::path home = work.Path() / "home";
    // The planted links point at victim, which lies outside the shared folder; its bytes "mine"
    // must survive every run.
    fs::path victim = work.Path() / "victim.txt";

    void SetUp() override {
        if (!HostFitsThePackageOffset(HOST_PROGRAM))
            GTEST_SKIP() << "the host program is past the package offset's seven digits";
        fs::create_directories(shared);
        fs::create_directories(home);
        const fs::path release = fs::path(KUV_SOURCE_DIR) / "resources/release";
        // The installer is made once per test, before any planting, from the demo release.
        Outcome made = Execute(Quoted(MKINSTALLER) + " " + Quoted(release) + " " + Quoted(HOST_PROGRAM) + " " +
                               Quoted(installer));
        ASSERT_EQ(made.status, 0) << made.output;
        WriteFileBytes(victim, {'m', 'i', 'n', 'e'});
    }
    std::string Command(const std::string& arguments = "") const {
        return "env TMPDIR=" + Quoted(shared) + " HOME=" + Quoted(home) + " SDL_AUDIODRIVER=dummy " +
               Quoted(installer) + arguments;
    }
    // Checks a run's own folder: inside the shared one, private, holding the whole temporary-file set.
    void ExpectOwnFolder(const std::string& output) {
        const fs::path own = LineStartingWith(output, "TempDir: ");
        // The run's folder must lie two levels below the shared folder.
        EXPECT_EQ(own.parent_path().parent_path(), shared) << output;
        EXPECT_NE(LineStartingWith(output, "Started: ").find("KUV1.jpg KUV2.jpg KUV3.jpg ace"), std::string::npos)
            << output;
        EXPECT_EQ(LineStartingWith(output, "Closed: "), "gone") << output;
        EXPECT_EQ(output.find("Box"), std::string::npos) << output;
    }
};

TEST_F(SharedTempDirectoryTest, FilesAndLinksPlantedUnderTheInstallersNamesAreLeftAlone) {
    const std::string foreignIni = "[KUV_INSTALLER]\r\nArchive_FileName=other.ace\r\nInstall_Directory=Other\r\n";
    WriteFileBytes(shared / "kuv.ini", std::vector<std::uint8_t>(foreignIni.begin(), foreignIni.end()));
    fs::create_directory(shared / "kuv.xm");
    WriteFileBytes(shared / "kuv.xm" / "inside", {'x'});
    // Links under the installer's file names, two of them in other letter cases, all point at the
    // victim.
    for (const char* name : {"KUV1.jpg", "KUV2.jpg", "kuv3.jpg", "KUV.INI"}) fs::create_symlink(victim, shared / name);
    const auto before = Snapshot(shared);

    Outcome run = Execute(Command());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(LineStartingWith(run.output, "Values: "), "kv.ace|Default|44") << "the package's own configuration";
    ExpectOwnFolder(run.output);
    EXPECT_EQ(Snapshot(shared), before);
    EXPECT_EQ(FileText(victim), "mine");
}

TEST_F(SharedTempDirectoryTest, TwoInstallersAtOnceEachHaveTheirOwnFolder) {
    const fs::path closeRequest = work.Path() / "close";
    // Both installers start before either is read, so both are running at once, and both wait for
    // the same close request.
    std::FILE* first = ::popen((Command(" --hold " + Quoted(closeRequest)) + " 2>&1").c_str(), "r");
    std::FILE* second = ::popen((Command(" --hold " + Quoted(closeRequest)) + " 2>&1").c_str(), "r");
    ASSERT_TRUE(first != nullptr && second != nullptr);
    // Each holds after printing its started listing.
    auto readUntilStarted = [](std::FILE* pipe) {
        // The leading newline lets LineStartingWith match the very first line of output.
        std::string text = "\n";
        char line[4096];
        while (std::fgets(line, sizeof line, pipe) != nullptr) {
            text += line;
            // Reading stops at the Started line; the rest stays in the pipe for readRest, and each
            // installer holds there until the request file exists.
            if (std::string(line).starts_with("Started:")) break;
        }
        return text;
    };
    std::string firstOutput = readUntilStarted(first);
    std::string secondOutput = readUntilStarted(second);
    const std::string firstFolder = LineStartingWith(firstOutput, "TempDir: ");
    const std::string secondFolder = LineStartingWith(secondOutput, "TempDir: ");
    EXPECT_NE(firstFolder, secondFolder);
    for (const std::string& folder : {firstFolder, secondFolder}) {
        struct stat status {};
        ASSERT_EQ(::stat(folder.c_str(), &status), 0) << folder;
        // Only the owner may read, write or enter each run's folder.
        EXPECT_EQ(status.st_mode & 0777, 0700u) << folder;
    }

    // One file releases both installers.
    WriteFileBytes(closeRequest, {});
    auto readRest = [](std::FILE* pipe, std::string& text) {
        char chunk[4096];
        while (std::size_t got = std::fread(chunk, 1, sizeof chunk, pipe)) text.append(chunk, got);
        return ::pclose(pipe);
    };
    EXPECT_EQ(readRest(first, firstOutput), 0);
    EXPECT_EQ(readRest(second, secondOutput), 0);
    ExpectOwnFolder(firstOutput);
    ExpectOwnFolder(secondOutput);
    // After both have closed, nothing of either is left in the shared folder.
    EXPECT_TRUE(fs::is_empty(shared));
}

} // namespace
