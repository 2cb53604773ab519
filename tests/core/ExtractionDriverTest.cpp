/*
 * Tests the extraction driver against the scripted fake engine and a recording TestWindow. Each
 * test first scripts the engine through FakeEngine::Script(), which resets the one shared script,
 * setting its entries, open status and end status. It then runs ExtractArchive or Install and
 * checks what was recorded: the window's messages, progress values, pumps and returns to start,
 * and the engine's opens, closes, extracted names and callback answers. Table-driven tests build a
 * fresh TestWindow and driver for each row so records from earlier rows don't mix in. Cancellation
 * goes through one CancelRequest that the window's pump hook can set while a run is under way.
 */
#include "core/ExtractionDriver.h"
#include "platform/Files.h"

#include "FakeEngine.h"
#include "TestWindow.h"

#include <gtest/gtest.h>

namespace {

using core::ExtractionMode;
using core::MessageIcon;
using Entry = FakeEngine::Entry;

// Members are built in declaration order, so the script is reset and the window and cancel request
// exist before the driver that is given them is constructed.
class DriverTest : public testing::Test {
protected:
    // Script() resets the shared fake, so each test starts with no entries, status 0 on open and
    // 128 at the end of the listing.
    FakeEngine& engine = FakeEngine::Script();
    TestWindow window;
    core::CancelRequest cancel;
    // The volume total is passed as text, as the configuration holds it; it is parsed by the
    // driver, so tests can hand it blanks or junk.
    std::string numberOfZips = "4";
    core::ExtractionDriver driver{FakeEngine::EntryPoints(), window, cancel};

    // The default destination already ends in a separator, so these runs do not depend on the
    // separator the driver adds.
    void Run(ExtractionMode mode = ExtractionMode::Visible, const std::string& destination = "/dest/") {
        driver.ExtractArchive("/here/release.ace", destination, mode, numberOfZips);
    }
    std::vector<std::string> Texts() const { return window.Texts(); }
};

// The box shown when the listing ends with status 128; several tests compare against it.
const std::string Success = "Extraction successful\r\rRemember, if you like this release please buy it!";

// The open status decides the box: each row with text gives exactly one Error box, while codes 2
// and 131 show nothing. Either way the run returns to start once. The fake counts only closes of
// its own handle, which Open hands out only on status 0, so closes stays 0.
TEST_F(DriverTest, OpenFailuresShowTheirRowInBothModesAndNeverClose) {
    const struct {
        int code;
        const char* text;
    } rows[] = {
        {1, "Not enough memory"},
        {3, "File /here/release.ace not found"},
        {5, "Cannot open /here/release.ace"},
        {6, "Cannot read /here/release.ace"},
        {9, "Archive /here/release.ace has header broken"},
        {128, "/here/release.ace is not ACE archive"},
        {130, "Wrong constant"},
        {2, nullptr},
        {131, nullptr},
    };
    // Quiet mode is included because open failures are reported in both modes, unlike entry
    // failures.
    for (auto mode : {ExtractionMode::Visible, ExtractionMode::Quiet}) {
        for (const auto& row : rows) {
            // Reset for each row so the status and counters of the previous row don't carry over.
            FakeEngine& script = FakeEngine::Script();
            script.openStatus = row.code;
            TestWindow fresh;
            core::ExtractionDriver local(FakeEngine::EntryPoints(), fresh, cancel);
            local.ExtractArchive("/here/release.ace", "/dest", mode, numberOfZips);
            // Labels any failure below with the status code of the row.
            SCOPED_TRACE(row.code);
            if (row.text != nullptr) {
                ASSERT_EQ(fresh.messages.size(), 1u);
                EXPECT_EQ(fresh.messages[0].text, row.text);
                EXPECT_EQ(fresh.messages[0].caption, "Error");
                EXPECT_EQ(fresh.messages[0].icon, MessageIcon::Error);
            } else {
                EXPECT_TRUE(fresh.messages.empty());
            }
            EXPECT_EQ(fresh.returnsToStart, 1);
            EXPECT_EQ(script.closes, 0);
        }
    }
}

// The middle entry fails with the row's code. The run stops there, so only a.dat is extracted and
// c.dat is never tried. Codes 3 and 128 stop the run without a box. The archive is still closed
// once.
TEST_F(DriverTest, EntryFailuresShowTheirRowAndStopTheRun) {
    const struct {
        int code;
        const char* text;
    } rows[] = {
        {4, "Write error: disk is full"},
        {5, "Open file error"},
        {6, "Read error"},
        {7, "Write error"},
        {9, "CRC error"},
        {11, "Write error: Cannot Overwrite Existing File"},
        {129, "Invalid handle"},
        {130, "Wrong constant"},
        {131, "Sorry this File Is Encrypted"},
        {132, "Arghh Shit This Aint An ACE File!"},
        {255, "Cancelled"},
        {3, nullptr},
        {128, nullptr},
    };
    for (const auto& row : rows) {
        FakeEngine& script = FakeEngine::Script();
        // Entry fields in order: volume, name, size, data counts, volume changes before the data,
        // missing volume, result code. Each entry here has one data report of its full 10 bytes.
        script.entries = {{"/here/release.ace", "a.dat", 10, {10}, {}, {}, 0},
                          {"/here/release.ace", "b.dat", 10, {10}, {}, {}, row.code},
                          {"/here/release.ace", "c.dat", 10, {10}, {}, {}, 0}};
        TestWindow fresh;
        core::ExtractionDriver local(FakeEngine::EntryPoints(), fresh, cancel);
        local.ExtractArchive("/here/release.ace", "/dest", ExtractionMode::Visible, numberOfZips);
        SCOPED_TRACE(row.code);
        if (row.text != nullptr) {
            ASSERT_EQ(fresh.messages.size(), 1u);
            EXPECT_EQ(fresh.messages[0].text, row.text);
            EXPECT_EQ(fresh.messages[0].caption, "Error");
        } else {
            EXPECT_TRUE(fresh.messages.empty());
        }
        EXPECT_EQ(script.extracted, std::vector<std::string>{"a.dat"}) << "the run stops at the failure";
        EXPECT_EQ(fresh.returnsToStart, 1);
        EXPECT_EQ(script.closes, 1);
        // A successful run shows a final total (see the Total=100 in the ordered test below); a
        // failed entry skips it.
        EXPECT_TRUE(fresh.totalProgress.empty()) << "no end-of-listing total after a failure";
    }
}

// The status ReadHeader returns after the last entry decides the box. 128 is the normal end and
// gives the success text with an Information icon and its own caption. 5, 6, 9 and 129 give Error
// boxes. 255, 4 and 7 show nothing. Every row closes the archive once.
TEST_F(DriverTest, ListingEndsShowTheirRow) {
    const struct {
        int code;
        const char* text;
        MessageIcon icon;
        const char* caption;
    } rows[] = {
        {5, "Open file error", MessageIcon::Error, "Error"},
        {6, "Read error", MessageIcon::Error, "Error"},
        {9, "CRC error", MessageIcon::Error, "Error"},
        {128, Success.c_str(), MessageIcon::Information, "Extraction successful"},
        {129, "Invalid handle", MessageIcon::Error, "Error"},
        {255, nullptr, MessageIcon::Error, nullptr},
        {4, nullptr, MessageIcon::Error, nullptr},
        {7, nullptr, MessageIcon::Error, nullptr},
    };
    for (const auto& row : rows) {
        FakeEngine& script = FakeEngine::Script();
        script.entries = {{"/here/release.ace", "a.dat", 10, {10}, {}, {}, 0}};
        script.endStatus = row.code;
        TestWindow fresh;
        core::ExtractionDriver local(FakeEngine::EntryPoints(), fresh, cancel);
        local.ExtractArchive("/here/release.ace", "/dest", ExtractionMode::Visible, numberOfZips);
        SCOPED_TRACE(row.code);
        if (row.text != nullptr) {
            ASSERT_EQ(fresh.messages.size(), 1u);
            EXPECT_EQ(fresh.messages[0].text, row.text);
            EXPECT_EQ(fresh.messages[0].caption, row.caption);
            EXPECT_EQ(fresh.messages[0].icon, row.icon);
        } else {
            EXPECT_TRUE(fresh.messages.empty());
        }
        EXPECT_EQ(fresh.returnsToStart, 1);
        EXPECT_EQ(script.closes, 1);
    }
}

// " 3\r\n" is trimmed to 3 volumes. Each volume change counts one volume: 1/3 shows 33 and 2/3
// shows 67, and the end of the listing reaches 3/3, which shows 100. Every entry shows the
// file-name part of the volume it is in. Entry two's progress is 100/400 = 25, then 400/400 = 100.
TEST_F(DriverTest, ShowsEntryVolumeAndProgressInOrder) {
    numberOfZips = " 3\r\n";
    engine.entries = {{"/here/release.ace", "dir\\first.dat", 200, {5, 2}, {}, {}, 0},
                      {"/here/release.ace", "second.dat", 400, {100, 300}, {"/here/release.c00", "/here/release.c01"}, {}, 0}};
    Run();
    EXPECT_EQ(window.events, (std::vector<std::string>{
                                 "FileName=dir\\first.dat", "ArcName=release.ace",
                                 "FileName=second.dat", "ArcName=release.ace",
                                 "ArcName=release.c00", "Total=33",
                                 "ArcName=release.c01", "Total=67",
                                 "Total=100", "Message=" + Success, "ReturnToStart"}));
    // 5/200 = 2.5 shows 2, a further 2/200 makes 3.5 which shows 4; each entry starts at 0.
    EXPECT_EQ(window.fileProgress, (std::vector<int>{0, 2, 4, 0, 25, 100}));
    // The volume total parsed from the padded text.
    EXPECT_EQ(driver.VolumeCount(), 3);
    EXPECT_EQ(engine.closes, 1);
    EXPECT_EQ(engine.extracted, (std::vector<std::string>{"dir\\first.dat", "second.dat"}));
    // Two entries plus four data reports give six pumps.
    EXPECT_EQ(window.pumps, 2 + 4) << "once before each entry and once in every data report";
}

// The fake copies the open record it was given, so these are the values the driver set before
// calling Open.
TEST_F(DriverTest, FillsTheOpenRecord) {
    Run();
    const TAceOpenRecord& record = engine.lastRecord;
    EXPECT_EQ(engine.openedPath, "/here/release.ace");
    EXPECT_EQ(int{record.OpenMode}, 1);
    EXPECT_EQ(int{record.Value71}, 0);
    EXPECT_EQ(int{record.Value79}, 4);
    // The callbacks must be the driver's static procedures, because the engine calls them without
    // any pointer to the driver.
    EXPECT_EQ(TAceVolumeProc{record.VolumeProc}, &core::ExtractionDriver::VolumeChangeProc);
    EXPECT_EQ(TAceDataProc{record.DataProc}, &core::ExtractionDriver::DataProcessedProc);
    // All reserved bytes are left zero.
    for (unsigned char byte : record.Reserved1) EXPECT_EQ(byte, 0);
}

// Exactly one separator is added, and only when the destination lacks one. On Windows a trailing
// forward slash counts, so "C:/Games/" passes unchanged.
TEST_F(DriverTest, DestinationGetsOneTrailingSeparator) {
    const struct {
        const char* given;
        const char* passed;
    } cases[] = {
#ifdef _WIN32
        {"C:\\Games", "C:\\Games\\"}, {"C:\\Games\\", "C:\\Games\\"}, {"C:/Games/", "C:/Games/"},
#else
        {"/opt/Games", "/opt/Games/"}, {"/opt/Games/", "/opt/Games/"},
#endif
    };
    for (const auto& c : cases) {
        FakeEngine& script = FakeEngine::Script();
        // The script is reset but the fixture's driver is reused, so one driver must serve several
        // runs in a row.
        script.entries = {{"/a.ace", "x", 1, {1}, {}, {}, 0}};
        driver.ExtractArchive("/a.ace", c.given, ExtractionMode::Visible, numberOfZips);
        EXPECT_EQ(script.destinations, std::vector<std::string>{c.passed}) << c.given;
    }
}

// An empty destination gives the NoDestinationText box and a return to start in both modes. The
// fixture's script is never reset in the loop, so opens staying 0 covers both runs.
TEST_F(DriverTest, EmptyDestinationIsRefusedBeforeTheEngine) {
    for (auto mode : {ExtractionMode::Visible, ExtractionMode::Quiet}) {
        TestWindow fresh;
        core::ExtractionDriver local(FakeEngine::EntryPoints(), fresh, cancel);
        local.ExtractArchive("/here/release.ace", "", mode, numberOfZips);
        ASSERT_EQ(fresh.messages.size(), 1u);
        EXPECT_EQ(fresh.messages[0].text, core::NoDestinationText);
        EXPECT_EQ(fresh.returnsToStart, 1);
    }
    EXPECT_EQ(engine.opens, 0);
}

// The same write-error code 7 that stops the run for a 10-byte entry is passed over, with no box,
// when the entry is empty. The run goes on to "next" and ends with the success box alone.
TEST_F(DriverTest, VisibleRunPassesOverAFailingEmptyEntry) {
    engine.entries = {{"/a.ace", "empty", 0, {}, {}, {}, 7}, {"/a.ace", "next", 3, {3}, {}, {}, 0}};
    Run();
    EXPECT_EQ(engine.extracted, std::vector<std::string>{"next"});
    EXPECT_EQ(Texts(), std::vector<std::string>{Success});
}

// In quiet mode, CRC error 9 on an entry is skipped without a box and the next entry is still
// extracted. Nothing is shown: no entry, no progress, no box and no return to start. The archive
// is still closed once.
TEST_F(DriverTest, QuietRunPassesOverDamagedEntriesSilently) {
    engine.entries = {{"/a.ace", "one", 3, {3}, {}, {}, 0},
                      {"/a.ace", "broken", 3, {3}, {}, {}, 9},
                      {"/a.ace", "three", 3, {1, 2}, {}, {}, 0}};
    Run(ExtractionMode::Quiet);
    EXPECT_EQ(engine.extracted, (std::vector<std::string>{"one", "three"}));
    EXPECT_TRUE(window.messages.empty());
    EXPECT_EQ(window.returnsToStart, 0);
    EXPECT_TRUE(window.fileName.empty()) << "a quiet run shows no entry";
    EXPECT_TRUE(window.fileProgress.empty()) << "no size is captured in quiet runs";
    EXPECT_EQ(engine.closes, 1);
}

// After the data, the fake reports the volume as missing. The driver shows the "Can't find" box
// and answers 0. The fake then returns cancelled, which adds the "Cancelled" box.
TEST_F(DriverTest, MissingVolumeStopsTheEngineAndShowsCancelled) {
    engine.entries = {{"/here/release.ace", "big", 10, {4}, {}, "/here/release.c00", 0}};
    Run();
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Can't find file /here/release.c00.\rProcess stopped...", "Cancelled"}));
    EXPECT_EQ(window.messages[0].caption, "Error");
    EXPECT_EQ(engine.callbackResults.back(), 0);
}

// The hook requests cancel during the pump of entry two's first report, once it shows 4/8 = 50.
// That same report answers 0, so the answers are 1 for entry one and 0 here. Entry two is never
// extracted.
TEST_F(DriverTest, CancelStopsAtTheNextDataReport) {
    engine.entries = {{"/a.ace", "one", 4, {4}, {}, {}, 0}, {"/a.ace", "two", 8, {4, 4}, {}, {}, 0},
                      {"/a.ace", "three", 4, {4}, {}, {}, 0}};
    window.onPump = [&] {
        if (window.fileName == "two" && !window.fileProgress.empty() && window.fileProgress.back() == 50)
            cancel.Request();
    };
    Run();
    EXPECT_EQ(Texts(), std::vector<std::string>{"Cancelled"});
    EXPECT_EQ(engine.extracted, std::vector<std::string>{"one"});
    EXPECT_EQ(engine.callbackResults, (std::vector<int>{1, 0}));
}

// Once the last report has been answered, a cancel request no longer affects the result that was
// shown.
TEST_F(DriverTest, CancelAfterTheLastReportChangesNothing) {
    engine.entries = {{"/a.ace", "one", 4, {4}, {}, {}, 0}};
    Run();
    cancel.Request();
    EXPECT_EQ(Texts(), std::vector<std::string>{Success});
}

// Each text here is unusable as a volume total. The total gauge is never set, not even at the end.
// The volume change and the data report are still answered 1, and the success box is shown.
TEST_F(DriverTest, UnusableVolumeTotalLeavesTheTotalGaugeAlone) {
    for (const char* text : {"ERROR", "0", "abc", "-2", ""}) {
        numberOfZips = text;
        FakeEngine& script = FakeEngine::Script();
        script.entries = {{"/a.ace", "x", 2, {2}, {"/a.c00"}, {}, 0}};
        TestWindow fresh;
        core::ExtractionDriver local(FakeEngine::EntryPoints(), fresh, cancel);
        local.ExtractArchive("/a.ace", "/d", ExtractionMode::Visible, numberOfZips);
        EXPECT_TRUE(fresh.totalProgress.empty()) << text;
        EXPECT_EQ(script.callbackResults, (std::vector<int>{1, 1})) << "the run goes on";
        ASSERT_EQ(fresh.messages.size(), 1u);
        EXPECT_EQ(fresh.messages[0].text, Success);
    }
}

// The entry claims size 0 but reports 10 bytes. Only the starting 0 is shown, the progress sum
// stays 0, and both reports are answered 1, so the run goes on.
TEST_F(DriverTest, EntrySizeZeroIgnoresDataReports) {
    engine.entries = {{"/a.ace", "liar", 0, {5, 5}, {}, {}, 0}};
    Run();
    EXPECT_EQ(window.fileProgress, std::vector<int>{0});
    EXPECT_EQ(driver.FileProgressSum(), 0);
    EXPECT_EQ(engine.callbackResults, (std::vector<int>{1, 1}));
}

// The flags record, for each pump and for the result box, whether the engine was inside
// ProcessFile and whether the driver reported itself running.
TEST_F(DriverTest, PumpsBeforeEachEntryAndInEachDataReportAndIsRunningThroughout) {
    engine.entries = {{"/a.ace", "x", 2, {2}, {}, {}, 0}};
    std::vector<bool> inside;
    std::vector<bool> running;
    window.onPump = [&] {
        inside.push_back(engine.insideProcessFile);
        running.push_back(driver.Running());
    };
    window.onMessage = [&] {
        inside.push_back(engine.insideProcessFile);
        running.push_back(driver.Running());
    };
    EXPECT_FALSE(driver.Running());
    Run();
    // The order is the pump before the entry, then the pump in the data report, then the result
    // box.
    EXPECT_EQ(inside, (std::vector<bool>{false, true, false})) << "pump before the entry, data report, result box";
    EXPECT_EQ(running, (std::vector<bool>{true, true, true}));
    EXPECT_FALSE(driver.Running());
}

// The hook throws on the first pump inside ProcessFile. The driver catches it within the callback
// and answers 0, so the exception doesn't pass through the engine. The run ends with the
// "Cancelled" box.
TEST_F(DriverTest, AnExceptionFromTheWindowStopsTheEngineInsteadOfCrossingIt) {
    engine.entries = {{"/a.ace", "x", 4, {2, 2}, {}, {}, 0}};
    int reports = 0;
    window.onPump = [&] {
        if (engine.insideProcessFile && ++reports == 1) throw std::runtime_error("handler failed");
    };
    Run();
    EXPECT_EQ(engine.callbackResults, std::vector<int>{0});
    EXPECT_EQ(Texts(), std::vector<std::string>{"Cancelled"});
}

// A throw from the result box, which runs outside the engine, reaches the caller. The archive has
// already been closed once, and Running() is false afterwards.
TEST_F(DriverTest, ClosesTheArchiveWhenTheWindowThrows) {
    engine.entries = {{"/a.ace", "x", 4, {4}, {}, {}, 0}};
    window.onMessage = [] { throw std::runtime_error("box failed"); };
    EXPECT_THROW(Run(), std::runtime_error);
    EXPECT_EQ(engine.closes, 1);
    EXPECT_FALSE(driver.Running());
}

// A cancel request made before Install is cleared, so the entry is still extracted. The window's
// installing flag is true during pumps and false afterwards. The opened volume and each written
// entry are passed on to the window.
TEST_F(DriverTest, InstallPreparesThePageAndInstalls) {
    engine.entries = {{"/opt/kit/release.ace", "x", 1, {1}, {}, {}, 0}};
    cancel.Request();
    window.onPump = [&] { EXPECT_TRUE(window.installing); };
    driver.Install("/opt/kit/release.ace", "/home/me/Games/Default", numberOfZips);
    EXPECT_EQ(engine.openedPath, "/opt/kit/release.ace");
    EXPECT_EQ(engine.destinations, std::vector<std::string>{"/home/me/Games/Default" + std::string(1, platform::PathSeparator)});
    EXPECT_EQ(engine.extracted, std::vector<std::string>{"x"}) << "the earlier cancel request was cleared";
    EXPECT_FALSE(window.installing);
    EXPECT_EQ(window.written, std::vector<std::string>{"x"});
    EXPECT_EQ(window.volumesOpened, std::vector<std::string>{"/opt/kit/release.ace"});
}

// Either separator splits the path; a path ending in a separator gives an empty name.
TEST(FileNamePart, TakesTheTextAfterTheLastSeparator) {
    EXPECT_EQ(core::FileNamePart("/a/b/release.c07"), "release.c07");
    EXPECT_EQ(core::FileNamePart("C:\\kit\\release.ace"), "release.ace");
    EXPECT_EQ(core::FileNamePart("plain"), "plain");
    EXPECT_EQ(core::FileNamePart("/dir/"), "");
}

} // namespace
