// mkinstaller makes a shipped installer of the headless host program; the installer is then run.
#include "HostRun.h"
#include "support/SetupPackage.h"
#include "support/ScratchDirectory.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;

// Fills size bytes from a Mersenne Twister seeded with seed, keeping the low eight bits of each
// draw, so equal arguments give equal bytes on every run and the archives and files built from
// them are the same each time.
std::vector<std::uint8_t> Noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(size);
    for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
    return bytes;
}

// The characters go out unchanged as bytes with no line ending added; callers that need the
// configuration's "\r\n" endings put them in the text themselves.
void WriteText(const fs::path& path, const std::string& text) {
    WriteFileBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// Inverts one bit of the byte at offset, counted from the end when negative.
void FlipByte(const fs::path& path, std::ptrdiff_t offset) {
    std::string bytes = FileText(path);
    // A negative offset is added to the size, so for a 100-byte file -10 picks index 90; at()
    // throws std::out_of_range when the index falls past the end, failing the test instead of
    // writing outside the text.
    bytes.at(static_cast<std::size_t>(offset < 0 ? static_cast<std::ptrdiff_t>(bytes.size()) + offset
                                                 : offset)) ^= 0x20;
    WriteFileBytes(path, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

// Where each start-of-scan marker of a JPEG file stands; the scan data never holds one, as every
// 0xFF byte there is followed by 0x00.
std::vector<std::size_t> ScanStarts(const std::string& jpeg) {
    std::vector<std::size_t> starts;
    // The search resumes two bytes past each hit, the marker's own length, so each marker is
    // counted once; text without a marker gives an empty list.
    for (std::size_t at = jpeg.find("\xFF\xDA"); at != std::string::npos; at = jpeg.find("\xFF\xDA", at + 2))
        starts.push_back(at);
    return starts;
}

// The release's configuration with the line of key replaced by line, or dropped when line is empty.
std::string ConfigurationWith(const fs::path& release, const std::string& key, const std::string& line) {
    std::string text = FileText(release / "kuv.ini");
    // The first place where key is followed by '=' is taken as the line to replace; a key that is
    // not found ends the test with the exception below.
    std::size_t start = text.find(key + "=");
    if (start == std::string::npos) throw std::runtime_error("no " + key + " in the demo configuration");
    std::size_t end = text.find("\r\n", start);
    // The line runs through its "\r\n"; a key on a last line without one runs to the end of the
    // text.
    end = end == std::string::npos ? text.size() : end + 2;
    // replace changes text and returns it. With "A=1\r\nB=2\r\n", key B and line "B=3", the result
    // is "A=1\r\nB=3\r\n"; with an empty line it is "A=1\r\n".
    return text.replace(start, end - start, line.empty() ? "" : line + "\r\n");
}

class MkinstallerTest : public testing::Test {
protected:
    // The paths below are built from work, so it must stay declared first: members are initialised
    // in declaration order.
    ScratchDirectory work;
    fs::path release = fs::path(KUV_SOURCE_DIR) / "resources/release";
    fs::path installer = work.Path() / "installer";
    // tempDir and home become TMPDIR and HOME of every run in Start, so whatever a run leaves
    // behind, and the folder it proposes, lie inside the scratch folder.
    fs::path tempDir = work.Path() / "tmp";
    fs::path home = work.Path() / "home";

    void SetUp() override {
        // A host program of more than seven digits of bytes cannot be a base here, so these tests
        // are skipped for that build rather than failed.
        if (!HostFitsThePackageOffset(HOST_PROGRAM))
            GTEST_SKIP() << "the host program is past the package offset's seven digits";
        // Both folders exist before any run so that the tests can check them with fs::is_empty
        // afterwards.
        fs::create_directories(tempDir);
        fs::create_directories(home);
    }
    Outcome Make(const fs::path& from, const fs::path& base = HOST_PROGRAM, const std::string& options = "") {
        // mkinstaller takes options, the release folder, the base program and the output path in
        // that order; empty options only leave an extra space, which the shell ignores.
        return Execute(Quoted(MKINSTALLER) + " " + options + " " + Quoted(from) + " " + Quoted(base) + " " +
                       Quoted(installer));
    }
    Outcome Start(const fs::path& program) {
        // env sets the variables for the started program only; SDL's dummy audio driver lets the
        // run go on without a sound device.
        return Execute("env TMPDIR=" + Quoted(tempDir) + " HOME=" + Quoted(home) + " SDL_AUDIODRIVER=dummy " +
                       Quoted(program));
    }
    fs::path CopyRelease() {
        fs::path copy = work.Path() / "release";
        // Copying a folder with no options copies its files but skips subfolders, and it fails on
        // files that already exist, so callers remove any earlier copy first.
        fs::copy(release, copy);
        return copy;
    }
    // A set of the given number of volumes beside the installer, named as the demo's kuv.ini names it.
    std::vector<std::string> MakeArchiveBeside(unsigned volumes) {
        // Four entries of volumes * 500 seeded bytes each, so the data grows with the volume
        // count: 44 volumes give four entries of 22000 bytes.
        kuv::ace::ArchiveWriter writer((work.Path() / "kv.ace").string(), {.volumeCount = volumes});
        for (unsigned i = 0; i < 4; ++i)
            if (!writer.AddBytes("data" + std::to_string(i) + ".bin", Noise(volumes * 500, i)).Ok())
                throw std::runtime_error("cannot add to the archive");
        if (!writer.Finish().Ok()) throw std::runtime_error("cannot write the archive");
        // The volume paths come back in set order; the findings below expect index 30 to be kv.c29
        // and index 20 to be kv.c19.
        return writer.VolumePaths();
    }
};

TEST_F(MkinstallerTest, InstallerStartsUnpacksItsPackageAndReadsItsConfiguration) {
    Outcome made = Make(release);
    ASSERT_EQ(made.status, 0) << made.output;
    const auto base = fs::file_size(HOST_PROGRAM);
    const auto size = fs::file_size(installer);
    // The package starts right after the base program's bytes, so the reported offset equals the
    // base's size.
    EXPECT_NE(made.output.find("at offset " + std::to_string(base)), std::string::npos) << made.output;

    Outcome run = Start(installer);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output.find("Box"), std::string::npos) << run.output;
    // The proposed folder is HOME's Games folder joined with the configuration's
    // Install_Directory.
    EXPECT_NE(run.output.find("ChooseDir: " + home.string() + "/Games/Default\n"), std::string::npos) << run.output;
    // 44 is the demo kuv.ini's Number_Of_Zips, the count the archive checks below also rely on.
    EXPECT_NE(run.output.find("Values: kv.ace|Default|44\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Music: loaded\n"), std::string::npos) << run.output;
    // The host sorts its listing by byte order, so the upper-case names come before the lower-case
    // ones on the same Started line.
    EXPECT_NE(run.output.find(" KUV1.jpg KUV2.jpg KUV3.jpg ace"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(" kuv.ini kuv.xm set"), std::string::npos) << run.output;
    // Closing removes the run's own folder, and the next check shows nothing else was left under
    // TMPDIR.
    EXPECT_NE(run.output.find("Closed: gone\n"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_empty(tempDir));
    // The unpacked files are those of the release folder.
    EXPECT_GT(size, base + 1000);
}

// Release authors check a published installer against its sources: with SOURCE_DATE_EPOCH, two
// runs at different moments write the same bytes. Without it the package carries the time of the
// run, so the two differ when a second or more apart (the MS-DOS clock counts in two seconds).
TEST_F(MkinstallerTest, SourceDateEpochMakesTheInstallerReproducible) {
    // Every run writes the same installer path, so each result is moved aside before the next run.
    const auto makeAs = [&](const fs::path& copy, const std::string& environment) {
        Outcome made = Execute("env " + environment + " " + Quoted(MKINSTALLER) + " " + Quoted(release) + " " +
                               Quoted(HOST_PROGRAM) + " " + Quoted(installer));
        EXPECT_EQ(made.status, 0) << made.output;
        fs::rename(installer, copy);
    };
    const fs::path first = work.Path() / "first";
    const fs::path second = work.Path() / "second";
    makeAs(first, "SOURCE_DATE_EPOCH=1700000000");
    // Waiting 2.1 seconds steps past the two-second clock, so time stamps taken at run time would
    // differ; with the variable set, the bytes must still match.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    makeAs(second, "SOURCE_DATE_EPOCH=1700000000");
    EXPECT_EQ(FileText(first), FileText(second));

    const fs::path unset = work.Path() / "unset";
    // env -u removes the variable even when the test's own environment sets it.
    makeAs(unset, "-u SOURCE_DATE_EPOCH");
    EXPECT_NE(FileText(first), FileText(unset));

    // A value that is not a number is refused with a nonzero status and a message naming the
    // variable.
    Outcome refused = Execute("env SOURCE_DATE_EPOCH=yesterday " + Quoted(MKINSTALLER) + " " + Quoted(release) + " " +
                              Quoted(HOST_PROGRAM) + " " + Quoted(installer));
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.output.find("SOURCE_DATE_EPOCH"), std::string::npos) << refused.output;
}

TEST_F(MkinstallerTest, ProgramWithoutAPackageReportsItAndReadsError) {
    // The bare host program carries no package, yet it still exits with 0 after printing its
    // values.
    Outcome run = Start(HOST_PROGRAM);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find(" is not ACE archive\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Values: ERROR|ERROR|ERROR\n"), std::string::npos) << run.output;
    // The proposed folder is built from the Install_Directory value, so it ends in ERROR as well.
    EXPECT_NE(run.output.find("ChooseDir: " + home.string() + "/Games/ERROR\n"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_empty(tempDir));
}

TEST_F(MkinstallerTest, DamagedPackageEndsWithTheOpenBoxAndLeavesNothing) {
    ASSERT_EQ(Make(release).status, 0);
    // Break the package's first header.
    auto bytes = FileText(installer);
    // The package begins at the base program's size, so this byte lies 20 bytes into the package.
    bytes[fs::file_size(HOST_PROGRAM) + 20] ^= 0x55;
    WriteFileBytes(installer, std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    Outcome run = Start(installer);
    // A damaged package still gives exit status 0: the error is shown in a box and the run goes on
    // to print its values and close.
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("Box Error: "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Values: ERROR|ERROR|ERROR\n"), std::string::npos) << run.output;
    EXPECT_TRUE(fs::is_empty(tempDir));
}

TEST_F(MkinstallerTest, RefusesWhatDoesNotFit) {
    struct Case {
        const char* name;
        // The base is passed by reference and starts as HOST_PROGRAM, so a case can swap in
        // another base.
        std::function<fs::path(fs::path&)> prepare; // returns the release folder, may change the base
        std::string message;
    };
    fs::path big = work.Path() / "big";
    std::vector<Case> cases = {
        {"missing file",
         [&](fs::path&) {
             auto copy = CopyRelease();
             fs::remove(copy / "KUV2.jpg");
             return copy;
         },
         "mkinstaller: missing file: " + (work.Path() / "release/KUV2.jpg").string()},
        {"missing base",
         [&](fs::path& base) {
             base = work.Path() / "absent";
             return release;
         },
         "mkinstaller: missing file: " + (work.Path() / "absent").string()},
        {"package over 1000000 bytes",
         [&](fs::path&) {
             auto copy = CopyRelease();
             std::mt19937 random(1);
             // One byte past the limit, of random bytes that barely compress.
             std::vector<std::uint8_t> noise(1'000'001);
             for (auto& byte : noise) byte = static_cast<std::uint8_t>(random());
             WriteFileBytes(copy / "kuv.xm", noise);
             return copy;
         },
         "the installer takes at most 1000000"},
        {"base over 9999999 bytes",
         [&](fs::path& base) {
             WriteFileBytes(big, {});
             // resize_file pads the empty file with zero bytes up to 10000000, one past the
             // seven-digit 9999999.
             fs::resize_file(big, 10'000'000);
             base = big;
             return release;
         },
         "mkinstaller: the base executable is 10000000 bytes"},
        {"base without the location texts",
         [&](fs::path& base) {
             // The configuration is a file that exists but is no program, so the base is refused
             // for lacking the texts rather than as missing.
             base = release / "kuv.ini";
             return release;
         },
         "holds no PackageOffset text"},
    };
    // --force lets a release with findings through, never one of these.
    for (const std::string options : {"", "--force"}) {
        for (auto& c : cases) {
            // CopyRelease always copies to the same path, so the previous case's copy is removed
            // first.
            fs::remove_all(work.Path() / "release");
            // The base is reset for each case because the previous prepare may have replaced it.
            fs::path base = HOST_PROGRAM;
            fs::path from = c.prepare(base);
            Outcome made = Make(from, base, options);
            EXPECT_EQ(made.status, 1) << c.name << " " << options;
            EXPECT_NE(made.output.find(c.message), std::string::npos) << c.name << ": " << made.output;
            // A refused run must not leave even a partial installer.
            EXPECT_FALSE(fs::exists(installer)) << c.name << " " << options;
        }
    }
}

TEST_F(MkinstallerTest, DemoReleasePassesTheCheckWithTheVolumesItsConfigurationCounts) {
    // The set has exactly as many volumes as kuv.ini counts, so the check finds nothing.
    MakeArchiveBeside(44);
    Outcome made = Make(release);
    ASSERT_EQ(made.status, 0) << made.output;
    // The first line of output is the archive check, with the full volume count.
    EXPECT_EQ(made.output.substr(0, made.output.find('\n') + 1),
              (work.Path() / "kv.ace").string() + ": every entry of its 44 volumes tested\n");
    // Nothing else is said but the installer's size and where its package lies.
    EXPECT_EQ(std::count(made.output.begin(), made.output.end(), '\n'), 2) << made.output;
    EXPECT_TRUE(fs::exists(installer));
}

TEST_F(MkinstallerTest, RefusesADamagedReleaseWithALineForEachFinding) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& copy)> damage;
        // Each finding's line, or the part of it that does not depend on the libraries' wording or
        // on how the archive's entries fall over its volumes.
        std::vector<std::string> findings;
    };
    const fs::path copy = work.Path() / "release";
    const std::string picture = FileText(release / "KUV1.jpg");
    const std::vector<std::size_t> scans = ScanStarts(picture);
    // A progressive picture has several scans; three or more make scans[1] a later scan that
    // differs from the last.
    ASSERT_GE(scans.size(), 3u) << "the demo pictures are progressive";
    // cutPicture returns a damage function that writes only the first length bytes of KUV1.jpg;
    // length is captured by value because the outer call returns before the function runs, while
    // picture outlives all the cases.
    auto cutPicture = [&](std::size_t length) {
        return [&, length](const fs::path& to) {
            WriteFileBytes(to / "KUV1.jpg",
                           std::vector<std::uint8_t>(picture.begin(), picture.begin() + length));
        };
    };
    const std::string ace = (work.Path() / "kv.ace").string();
    // Halfway between the last scan's marker and the end of the file lies inside that scan's data;
    // scans[1] + 3 keeps the marker's two bytes and one byte of its two-byte length.
    std::vector<Case> cases = {
        {"progressive picture cut inside its last scan's data",
         cutPicture((scans.back() + picture.size()) / 2),
         {(copy / "KUV1.jpg").string() + ": decodes only with"}},
        {"progressive picture cut inside a later scan's header",
         cutPicture(scans[1] + 3),
         {(copy / "KUV1.jpg").string() + ": does not decode: JPEG error: Bogus marker length"}},
        {"picture of zero bytes",
         [](const fs::path& to) { WriteFileBytes(to / "KUV3.jpg", {}); },
         {(copy / "KUV3.jpg").string() + ": is empty (0 bytes)"}},
        {"module libopenmpt refuses",
         [](const fs::path& to) { WriteText(to / "kuv.xm", "not a tracker module\n"); },
         {(copy / "kuv.xm").string() + ": libopenmpt cannot load it: "}},
        {"configuration of garbage",
         [](const fs::path& to) { WriteFileBytes(to / "kuv.ini", Noise(300, 7)); },
         {(copy / "kuv.ini").string() + ": no Archive_FileName in [KUV_INSTALLER]",
          (copy / "kuv.ini").string() + ": no Install_Directory in [KUV_INSTALLER]",
          (copy / "kuv.ini").string() + ": no Number_Of_Zips in [KUV_INSTALLER]"}},
        {"configuration without Install_Directory",
         [&](const fs::path& to) {
             WriteText(to / "kuv.ini", ConfigurationWith(release, "Install_Directory", ""));
         },
         {(copy / "kuv.ini").string() + ": no Install_Directory in [KUV_INSTALLER]"}},
        {"Archive_FileName empty",
         [&](const fs::path& to) {
             WriteText(to / "kuv.ini", ConfigurationWith(release, "Archive_FileName", "Archive_FileName="));
         },
         {(copy / "kuv.ini").string() + ": Archive_FileName is empty"}},
        {"Number_Of_Zips of 0",
         [&](const fs::path& to) {
             WriteText(to / "kuv.ini", ConfigurationWith(release, "Number_Of_Zips", "Number_Of_Zips=0"));
         },
         {(copy / "kuv.ini").string() + ": Number_Of_Zips is \"0\", not a whole number of at least 1"}},
        {"Number_Of_Zips not a number",
         [&](const fs::path& to) {
             WriteText(to / "kuv.ini", ConfigurationWith(release, "Number_Of_Zips", "Number_Of_Zips=4 4"));
         },
         {(copy / "kuv.ini").string() + ": Number_Of_Zips is \"4 4\", not a whole number of at least 1"}},
        {"one volume fewer than Number_Of_Zips counts",
         [&](const fs::path&) { MakeArchiveBeside(43); },
         {ace + ": the set has 43 volumes, but kuv.ini's Number_Of_Zips is 44"}},
        {"volume missing from the set",
         [&](const fs::path&) { fs::remove(MakeArchiveBeside(44).at(30)); },
         {(work.Path() / "kv.c28").string() + ": missing volume: " + (work.Path() / "kv.c29").string()}},
        {"volume with a damaged header",
         [&](const fs::path&) { FlipByte(MakeArchiveBeside(44).at(20), 16); },
         {(work.Path() / "kv.c19").string() + ": header check value mismatch in " +
          (work.Path() / "kv.c19").string()}},
        // The entry's check value tells the fault only where the entry ends, maybe a volume later.
        {"volume with damaged data",
         [&](const fs::path&) { FlipByte(MakeArchiveBeside(44).at(20), -10); },
         {".bin: CRC error\n"}},
    };
    for (auto& c : cases) {
        // Each case starts from a fresh copy with no volumes: earlier cases leave kv.ace and
        // kv.cNN files behind, and cases without MakeArchiveBeside must run with none present.
        fs::remove_all(copy);
        std::vector<fs::path> volumes;
        for (const auto& entry : fs::directory_iterator(work.Path()))
            if (entry.path().stem() == "kv") volumes.push_back(entry.path());
        for (const fs::path& volume : volumes) fs::remove(volume);
        c.damage(CopyRelease());
        Outcome made = Make(copy);
        EXPECT_EQ(made.status, 1) << c.name;
        for (const std::string& finding : c.findings)
            EXPECT_NE(made.output.find(finding), std::string::npos) << c.name << ": " << made.output;
        // The summary line's count must equal the listed findings, so the garbage configuration
        // must end with "3 findings".
        const std::string count =
            std::to_string(c.findings.size()) + (c.findings.size() == 1 ? " finding" : " findings");
        EXPECT_NE(made.output.find("mkinstaller: " + count + "; nothing written"), std::string::npos)
            << c.name << ": " << made.output;
        EXPECT_FALSE(fs::exists(installer)) << c.name;
    }
}

TEST_F(MkinstallerTest, ForceWritesTheInstallerAfterListingTheFindings) {
    const fs::path copy = CopyRelease();
    // The empty picture and the three-volume set make exactly two findings.
    WriteFileBytes(copy / "KUV2.jpg", {});
    MakeArchiveBeside(3);
    Outcome made = Make(copy, HOST_PROGRAM, "--force");
    ASSERT_EQ(made.status, 0) << made.output;
    EXPECT_NE(made.output.find((copy / "KUV2.jpg").string() + ": is empty (0 bytes)\n"), std::string::npos)
        << made.output;
    EXPECT_NE(made.output.find("the set has 3 volumes, but kuv.ini's Number_Of_Zips is 44\n"),
              std::string::npos)
        << made.output;
    EXPECT_NE(made.output.find("mkinstaller: 2 findings; written anyway (--force)\n"), std::string::npos)
        << made.output;
    // The installer is whole: it starts, unpacks its package and reads its configuration.
    Outcome run = Start(installer);
    ASSERT_EQ(run.status, 0) << run.output;
    // The installer written despite the findings still starts and reads the package's
    // configuration.
    EXPECT_NE(run.output.find("Values: kv.ace|Default|44\n"), std::string::npos) << run.output;
}

} // namespace
