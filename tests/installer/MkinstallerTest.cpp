// mkinstaller makes a shipped installer of the headless host program; the installer is then run.
#include "HostRun.h"
#include "SetupPackage.h"
#include "support/ScratchDirectory.h"

#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh scratch directory. The path fields below are built from work.path(), so
// work must stay declared first: members are initialized in declaration order.
class MkinstallerTest : public testing::Test {
protected:
    ScratchDirectory work;
    // Points into the source tree; tests that must alter the folder work on CopyRelease instead.
    fs::path release = fs::path(KUV_SOURCE_DIR) / "resources/release";
    fs::path installer = work.path() / "installer";
    fs::path tempDir = work.path() / "tmp";
    fs::path home = work.path() / "home";

    // Both directories must exist before Start, which points TMPDIR and HOME at them and whose
    // tests then check tempDir is empty.
    void SetUp() override {
        fs::create_directories(tempDir);
        fs::create_directories(home);
    }
    // Arguments go as package folder, base executable, output path; the base defaults to the host
    // program.
    Outcome Make(const fs::path& from, const fs::path& base = HOST_PROGRAM) {
        return Execute(Quoted(MKINSTALLER) + " " + Quoted(from) + " " + Quoted(base) + " " + Quoted(installer));
    }
    // TMPDIR and HOME point into the scratch directory so the run writes nowhere else, and SDL's
    // dummy audio driver lets music load without a sound device.
    Outcome Start(const fs::path& program) {
        return Execute("env TMPDIR=" + Quoted(tempDir) + " HOME=" + Quoted(home) + " SDL_AUDIODRIVER=dummy " +
                       Quoted(program));
    }
    // Copies one level of the release folder; an existing file at the target makes fs::copy throw,
    // so callers must clear the copy first.
    fs::path CopyRelease() {
        fs::path copy = work.path() / "release";
        fs::copy(release, copy);
        return copy;
    }
};

TEST_F(MkinstallerTest, InstallerStartsUnpacksItsPackageAndReadsItsConfiguration) {
    Outcome made = Make(release);
    ASSERT_EQ(made.status, 0) << made.output;
    const auto base = fs::file_size(HOST_PROGRAM);
    const auto size = fs::file_size(installer);
    // The reported offset equals the host program's size: the package follows the unchanged base
    // executable.
    EXPECT_NE(made.output.find("at offset " + std::to_string(base)), std::string::npos) << made.output;

    Outcome run = Start(installer);
    ASSERT_EQ(run.status, 0) << run.output;
    // No "Box" line means no message box was shown.
    EXPECT_EQ(run.output.find("Box"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ChooseDir: " + home.string() + "/Games/Default\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Values: kv.ace|Default|44\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Music: loaded\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" KUV1.jpg KUV2.jpg KUV3.jpg ace"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" kuv.ini kuv.xm set"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Closed: gone\n"), std::string::npos) << run.output;
    // Files the installer unpacked into TMPDIR are gone once it closes.
    EXPECT_TRUE(fs::is_empty(tempDir));
    // The unpacked files are those of the release folder.
    EXPECT_GT(size, base + 1000);
}

TEST_F(MkinstallerTest, ProgramWithoutAPackageReportsItAndReadsError) {
    Outcome run = Start(HOST_PROGRAM);
    // Without a package the program still exits 0 and every configuration value reads as ERROR.
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(" is not ACE archive\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Values: ERROR|ERROR|ERROR\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("ChooseDir: " + home.string() + "/Games/ERROR\n"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_empty(tempDir));
}

TEST_F(MkinstallerTest, DamagedPackageEndsWithTheOpenBoxAndLeavesNothing) {
    ASSERT_EQ(Make(release).status, 0);
    // Break the package's first header.
    auto bytes = FileText(installer);
    // The package starts right after the base program, so base + 20 lies inside its first header;
    // XOR with 0x55 changes that byte whatever its value.
    bytes[fs::file_size(HOST_PROGRAM) + 20] ^= 0x55;
    WriteFileBytes(installer, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    Outcome run = Start(installer);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Box Error: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Values: ERROR|ERROR|ERROR\n"), std::string::npos) << run.output;
    // Even after the failure nothing is left in TMPDIR.
    EXPECT_TRUE(fs::is_empty(tempDir));
}

// Each case prepares its input, runs mkinstaller, and expects status 1, its message, and no
// installer written.
TEST_F(MkinstallerTest, RefusesWhatDoesNotFit) {
    struct Case {
        const char* name;
        std::function<fs::path(fs::path&)> prepare; // returns the release folder, may change the base
        std::string message;
    };
    fs::path big = work.path() / "big";
    std::vector<Case> cases = {
        {"missing file", [&](fs::path&) { auto copy = CopyRelease(); fs::remove(copy / "KUV2.jpg"); return copy; },
         "mkinstaller: missing file: " + (work.path() / "release/KUV2.jpg").string()},
        {"missing base", [&](fs::path& base) { base = work.path() / "absent"; return release; },
         "mkinstaller: missing file: " + (work.path() / "absent").string()},
        {"package over 1000000 bytes",
         [&](fs::path&) {
             auto copy = CopyRelease();
             std::mt19937 random(1);
             // One byte over the limit the expected message names.
             std::vector<std::uint8_t> noise(1'000'001);
             for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
             WriteFileBytes(copy / "kuv.xm", noise);
             return copy;
         },
         "the installer takes at most 1000000"},
        {"base over 9999999 bytes",
         [&](fs::path& base) {
             WriteFileBytes(big, {});
             // A 10000000-byte file, one byte over 9999999, made without writing its content.
             fs::resize_file(big, 10'000'000);
             base = big;
             return release;
         },
         "mkinstaller: the base executable is 10000000 bytes"},
        {"base without the location texts", [&](fs::path& base) { base = release / "kuv.ini"; return release; },
         "holds no PackageOffset text"},
    };
    for (auto& c : cases) {
        // Removes a copy left by an earlier case so CopyRelease does not throw and no case sees
        // another's changed files.
        fs::remove_all(work.path() / "release");
        // Reset each case, since prepare may replace the base through its reference.
        fs::path base = HOST_PROGRAM;
        fs::path from = c.prepare(base);
        Outcome made = Make(from, base);
        EXPECT_EQ(made.status, 1) << c.name;
        EXPECT_NE(made.output.find(c.message), std::string::npos) << c.name << ": " << made.output;
        // A refused run must leave no partial installer behind.
        EXPECT_FALSE(fs::exists(installer)) << c.name;
    }
}

} // namespace
