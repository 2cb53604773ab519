// Installs of real archives made by our writer, through the real engine staged from this program's
// resources and loaded from a temporary file, as the installer does it.
#include "TestWindow.h"
#include "core/ExtractionDriver.h"
#include "engine/StagedEngine.h"
#include "engine/TestArchives.h"

#include "ace-write/ArchiveWriter.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#ifndef _WIN32
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;
using core::ExtractionMode;
using kuv::ace::testing::StoredFile;
using testarchives::ReadText;

const std::string Success = "Extraction successful\r\rRemember, if you like this release please buy it!";

// Counts the calls that reach the real engine.
struct CountingEngine {
    // The engine's entry points are plain function pointers that cannot carry state, so the real
    // engine and the counters live in static members. They keep counting across installs within
    // one test until Wrap runs again.
    static inline core::AceEntryPoints real;
    static inline int opens = 0;
    static inline int closes = 0;
    // Each ProcessFile return code, in call order, so a test can compare the whole sequence of
    // entry results.
    static inline std::vector<int> processResults;
    static TAceHandle Open(TAceOpenRecord* record) {
        ++opens;
        return real.OpenArchive(record);
    }
    static int32_t Close(TAceHandle handle) {
        ++closes;
        return real.CloseArchive(handle);
    }
    static inline bool inside = false; // within ProcessFile
    static int32_t Process(TAceHandle handle, int32_t operation, const char* destination) {
        // Set only while the real ProcessFile runs, so a window pump hook can tell that it is
        // firing in the middle of an entry's extraction.
        inside = true;
        int32_t result = real.ProcessFile(handle, operation, destination);
        inside = false;
        processResults.push_back(result);
        return result;
    }
    // Resets every counter and swaps Open, Close and ProcessFile for the counting versions;
    // ReadHeader goes straight to the engine and is not counted.
    static core::AceEntryPoints Wrap(const core::AceEntryPoints& engine) {
        real = engine;
        opens = closes = 0;
        processResults.clear();
        return {&Open, &Close, engine.ReadHeader, &Process};
    }
};

// The same seed always gives the same bytes, so Intact can regenerate file i's expected contents
// from seed i instead of storing them.
std::vector<uint8_t> Noise(std::size_t size, unsigned seed) {
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(size);
    for (auto& byte : bytes) byte = static_cast<uint8_t>(random());
    return bytes;
}

class InstallTest : public testing::Test {
protected:
    StagedEngine engine;
    ScratchDirectory work;
    TestWindow window;
    core::CancelRequest cancel;
    // Members are built in declaration order, so the driver is made after the engine, window and
    // cancel it uses, and Wrap resets the counters once per fixture, that is once per test.
    core::ExtractionDriver driver{CountingEngine::Wrap(engine.Api()), window, cancel};
    std::string kit = work.Slashed() + "kit/";
    std::string destination = work.Slashed() + "Games/Release";

    // The writer puts release.ace and its volumes in kit, so that directory must exist first;
    // destination is not created here.
    void SetUp() override { fs::create_directories(kit); }

    // A release of `files` files of incompressible bytes, written by our writer over `volumes` volumes.
    std::vector<std::string> WriteRelease(int files, std::size_t fileSize, unsigned volumes) {
        kuv::ace::WriterOptions options;
        options.volumeCount = volumes;
        kuv::ace::ArchiveWriter writer(kit + "release.ace", options);
        std::vector<std::string> names;
        for (int i = 0; i < files; ++i) {
            // Names inside the archive use backslashes; after extraction they appear as
            // data/partN.bin under the destination, which is where Intact and Listing look.
            names.push_back("data\\part" + std::to_string(i) + ".bin");
            auto bytes = Noise(fileSize, static_cast<unsigned>(i));
            EXPECT_TRUE(writer.AddBytes(names.back(), bytes).Ok());
        }
        kuv::ace::Result result = writer.Finish();
        EXPECT_TRUE(result.Ok()) << result.message;
        // The progress checks count one total gauge value per volume, so the written volume count
        // must match the request.
        EXPECT_EQ(writer.VolumePaths().size(), volumes);
        return names;
    }
    // Every install names the same first volume and passes "44", whatever number of volumes the
    // test wrote.
    void Install() { driver.Install(kit + "release.ace", destination, "44"); }
    std::vector<std::string> Texts() const { return window.Texts(); }
    // Everything below the destination, temporary leftovers included.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        // recursive_directory_iterator throws on a missing directory, so a destination that was
        // never created gives an empty listing instead.
        if (!fs::exists(destination)) return names;
        for (const auto& entry : fs::recursive_directory_iterator(destination))
            if (!entry.is_directory()) names.push_back(fs::relative(entry.path(), destination).generic_string());
        // Sorting is by text, so part10 would sort before part2; the in-order prefix checks below
        // only hold while fewer than eleven files are kept.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Compares the extracted file with the bytes regenerated from seed index.
    bool Intact(int index, std::size_t fileSize) const {
        auto expected = Noise(fileSize, static_cast<unsigned>(index));
        return ReadText(destination + "/data/part" + std::to_string(index) + ".bin") ==
               std::string(expected.begin(), expected.end());
    }
};

TEST_F(InstallTest, FortyFourVolumesFillTheTotalGaugeToAHundred) {
    const std::size_t fileSize = 6000;
    // 22 files of 6000 bytes spread over 44 volumes, so each file spans about two volumes and the
    // run shows one total gauge value per volume.
    WriteRelease(22, fileSize, 44);
    Install();
    ASSERT_EQ(window.totalProgress.size(), 44u);
    EXPECT_EQ(window.totalProgress.front(), 2) << "1 / 44 = 2.27 %";
    EXPECT_EQ(window.totalProgress[42], 98) << "43 / 44 = 97.73 %";
    EXPECT_EQ(window.totalProgress.back(), 100);
    // Gauge values never go down across the run.
    EXPECT_TRUE(std::is_sorted(window.totalProgress.begin(), window.totalProgress.end()));
    // The run must end in this order: the gauge at 100, then the success box, then the return to
    // the start screen.
    std::vector<std::string> tail(window.events.end() - 3, window.events.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Total=100", "Message=" + Success, "ReturnToStart"}));
    EXPECT_EQ(window.messages.at(0).caption, "Extraction successful");
    EXPECT_EQ(window.messages.at(0).icon, core::MessageIcon::Information);
    // The volumes are release.ace followed by release.c00 to release.c42, so the last name shown
    // is the 44th volume.
    EXPECT_EQ(window.arcName, "release.c42");
    for (int i = 0; i < 22; ++i) EXPECT_TRUE(Intact(i, fileSize)) << i;
    // Close runs once for the whole set of volumes, not once per volume.
    EXPECT_EQ(CountingEngine::closes, 1);
}

TEST_F(InstallTest, CancelLeavesNoPartialFileAndTheNextInstallCountsFromZero) {
    const std::size_t fileSize = 6000;
    WriteRelease(22, fileSize, 44);
    // Cancels once ten total gauge values have been shown, and only while an entry is being
    // extracted. This checks that the entry cut short is removed rather than left half written.
    window.onPump = [&] {
        if (CountingEngine::inside && window.totalProgress.size() == 10) cancel.Request();
    };
    Install();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Cancelled"});
    EXPECT_EQ(window.returnsToStart, 1);
    EXPECT_FALSE(window.installing);
    std::vector<std::string> kept = Listing();
    ASSERT_FALSE(kept.empty());
    // Fewer than 22 files shows that the stop took effect before the end of the release.
    ASSERT_LT(kept.size(), 22u);
    // The kept files must be part0, part1 and so on, in order with no gap, each with its full
    // contents.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i], "data/part" + std::to_string(i) + ".bin") << "only whole entries, in order";
        EXPECT_TRUE(Intact(static_cast<int>(i), fileSize)) << kept[i];
    }

    // Only the window is fresh; the driver and the static counters carry over, so closes keeps
    // counting from the first run.
    window = TestWindow{};
    cancel.Request(); // left over from the cancelled run; Install clears it
    Install();
    ASSERT_FALSE(window.totalProgress.empty());
    // The total gauge starts again at 2, not where the cancelled run stopped.
    EXPECT_EQ(window.totalProgress.front(), 2);
    EXPECT_EQ(window.totalProgress.back(), 100);
    EXPECT_EQ(Texts(), std::vector<std::string>{Success});
    EXPECT_EQ(Listing().size(), 22u);
    EXPECT_EQ(CountingEngine::closes, 2);
}

TEST_F(InstallTest, MissingVolumeShowsItsBoxThenCancelledNeverSuccess) {
    // 8 files over 6 volumes: release.ace, then c00 to c04. Removing c02 leaves a gap that the run
    // reaches partway through.
    WriteRelease(8, 6000, 6);
    fs::remove(kit + "release.c02");
    Install();
    // The missing-volume box comes first, then Cancelled, and the success text never appears.
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Can't find file " + kit + "release.c02.\rProcess stopped...",
                                                 "Cancelled"}));
    // No file with .TMP in its name may remain after the stop.
    for (const auto& name : Listing()) EXPECT_EQ(name.find(".TMP"), std::string::npos) << name;
    EXPECT_EQ(CountingEngine::closes, 1);
}

TEST_F(InstallTest, FailedOpenNeverClosesOtherRunsCloseOnce) {
    // The kit is still empty, so opening the first volume fails; its message is shown and the
    // window returns to the start.
    Install(); // no archive in the kit
    EXPECT_EQ(Texts(), std::vector<std::string>{"File " + kit + "release.ace not found"});
    EXPECT_EQ(CountingEngine::opens, 1);
    // A failed open gives no handle, so Close must not be called for it.
    EXPECT_EQ(CountingEngine::closes, 0);
    EXPECT_EQ(window.returnsToStart, 1);

    testarchives::WriteArchive(kit + "release.ace", {StoredFile("a", "1")});
    // The counters were not reset, so this quiet run's single close brings closes from 0 to 1.
    driver.ExtractArchive(kit + "release.ace", destination, ExtractionMode::Quiet);
    EXPECT_EQ(CountingEngine::closes, 1);
    EXPECT_EQ(ReadText(destination + "/a"), "1") << "a destination without separator gets one";
}

TEST_F(InstallTest, VisibleRunPassesOverAFailingEmptyEntry) {
    // The first entry's name climbs out of the destination and has no bytes; its open fails, while
    // "inside" is still extracted.
    testarchives::WriteArchive(kit + "release.ace", {StoredFile("..\\outside", ""), StoredFile("inside", "data")});
    Install();
    EXPECT_EQ(CountingEngine::processResults, (std::vector<int>{ACE_PROCESS_OPEN_ERROR, 0}));
    // A visible run passes over that failed entry and still reports success.
    EXPECT_EQ(Texts(), std::vector<std::string>{Success});
    EXPECT_EQ(Listing(), std::vector<std::string>{"inside"});
    // Nothing is written into the parent of the destination.
    EXPECT_FALSE(fs::exists(work.Slashed() + "Games/outside"));
}

TEST_F(InstallTest, QuietRunPassesOverADamagedEntrySilently) {
    kuv::ace::testing::FileBlock damaged = StoredFile("KUV2.jpg", "damaged picture");
    // Flipping one CRC bit keeps the stored data readable but makes the engine report a CRC error
    // for this entry alone.
    damaged.crc32 ^= 0x100;
    testarchives::WriteArchive(kit + "setup.ace",
                               {StoredFile("kuv.xm", "module"), damaged, StoredFile("kuv.ini", "[KUV_INSTALLER]")});
    // Quiet mode, and this time with a trailing slash on the destination.
    driver.ExtractArchive(kit + "setup.ace", destination + "/", ExtractionMode::Quiet);
    EXPECT_EQ(CountingEngine::processResults, (std::vector<int>{0, ACE_PROCESS_CRC_ERROR, 0}));
    // Quiet mode shows no box and does not return to the start screen, and the damaged file is not
    // kept.
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(window.returnsToStart, 0);
    EXPECT_EQ(Listing(), (std::vector<std::string>{"kuv.ini", "kuv.xm"}));
}

TEST_F(InstallTest, EncryptedEntryIsReported) {
    kuv::ace::testing::FileBlock secret = StoredFile("secret", "12345678");
    // With this flag bit set, the run shows the encrypted-file text, and only the entry before it
    // is written.
    secret.flags |= 0x4000;
    testarchives::WriteArchive(kit + "release.ace", {StoredFile("open", "x"), secret});
    Install();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Sorry this File Is Encrypted"});
    EXPECT_EQ(Listing(), std::vector<std::string>{"open"});
}

#ifndef _WIN32
// A small tmpfs as the destination, removed at the end of the test.
class SmallDisk {
public:
    // Mounts a tmpfs of the given size over where. mounted_ records success, so the destructor
    // unmounts only what this object mounted.
    SmallDisk(const std::string& where, const char* size) : where_(where) {
        fs::create_directories(where);
        std::string options = std::string("size=") + size;
        mounted_ = ::mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDisk() {
        // MNT_DETACH unmounts lazily, so the unmount goes through even if something under it is
        // still open.
        if (mounted_) ::umount2(where_.c_str(), MNT_DETACH);
    }
    bool Mounted() const { return mounted_; }

private:
    std::string where_;
    bool mounted_ = false;
};

TEST_F(InstallTest, FullDiskStopsWithDiskFullAndNoPartialFile) {
    // Mounting needs root, so other users skip this test instead of failing it.
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root; disk-full test skipped";
    SmallDisk disk(destination, "256k");
    if (!disk.Mounted()) GTEST_SKIP() << "cannot mount tmpfs here; disk-full test skipped";
    const std::size_t fileSize = 60000;
    // Eight 60,000-byte files need 480,000 bytes against 262,144 in 256k, so the disk fills after
    // at most four whole files.
    WriteRelease(8, fileSize, 3);
    Install();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Write error: disk is full"});
    // The last ProcessFile result is the disk-full code, so the run stopped at that entry.
    EXPECT_EQ(CountingEngine::processResults.back(), ACE_PROCESS_DISK_FULL);
    std::vector<std::string> kept = Listing();
    ASSERT_FALSE(kept.empty());
    ASSERT_LT(kept.size(), 8u);
    // Only whole files may remain, as an unbroken run starting at part0.
    for (std::size_t i = 0; i < kept.size(); ++i) {
        EXPECT_EQ(kept[i], "data/part" + std::to_string(i) + ".bin") << "no partial file";
        EXPECT_TRUE(Intact(static_cast<int>(i), fileSize)) << kept[i];
    }
}
#endif

} // namespace
