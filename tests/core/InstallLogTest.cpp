// The log: timestamped lines, each on disk as soon as it is written, and what the progress logs.
#include "TestWindow.h"
#include "core/InstallLog.h"
#include "support/ScratchDirectory.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace {

// Reads the file anew on each call, so it sees only what has already reached disk.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines without their timestamps, each checked to have one.
std::vector<std::string> Texts(const std::string& path) {
    // The stamp is a date, a time with milliseconds and one space. Without a match the length is 0
    // and the whole line is kept.
    static const std::regex stamp(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} )");
    std::vector<std::string> texts;
    for (const std::string& line : Lines(path)) {
        std::smatch match;
        EXPECT_TRUE(std::regex_search(line, match, stamp)) << line;
        texts.push_back(line.substr(match.length()));
    }
    return texts;
}

// The first log sees its line before it is destroyed, so writes are not buffered. A second log on
// the same path appends. A carriage return is written as the two characters backslash and r, which
// keeps one entry on one line. A path in a missing folder throws std::system_error.
TEST(InstallLog, EachLineIsThereAsSoonAsItIsWrittenAndTheLogIsAppendedTo) {
    ScratchDirectory work;
    const std::string path = work.Slashed() + "install.log";
    {
        core::InstallLog log(path);
        log.Write("start");
        EXPECT_EQ(Texts(path), std::vector<std::string>{"start"}) << "written through, not buffered";
    }
    core::InstallLog again(path);
    again.Write("two\rlines");
    EXPECT_EQ(Texts(path), (std::vector<std::string>{"start", "two\\rlines"}));
    EXPECT_THROW(core::InstallLog(work.Slashed() + "no/such/folder/x.log"), std::system_error);
}

// Every call is passed on to the window. Only the volume, written, detail and message calls add
// log lines, and a message is logged as caption, colon, text. InstallStarted, ShowEntry,
// ShowEntryProgress and ReturnToStart add no line.
TEST(LoggedProgress, LogsVolumesEntriesBoxesAndDetailsAndShowsEverything) {
    ScratchDirectory work;
    const std::string path = work.Slashed() + "install.log";
    core::InstallLog log(path);
    TestWindow window;
    core::LoggedProgress progress(window, log);
    progress.InstallStarted();
    progress.VolumeOpened("/kit/kv.ace");
    progress.ShowEntry("data\\a.bin");
    progress.ShowEntryProgress(50);
    progress.EntryWritten("data\\a.bin");
    progress.Explain("/kit/kv.c05: data runs past the end");
    progress.ShowMessage("CRC error", "Error", core::MessageIcon::Error);
    progress.ReturnToStart();
    EXPECT_EQ(Texts(path), (std::vector<std::string>{"volume /kit/kv.ace", "written data\\a.bin",
                                                     "detail /kit/kv.c05: data runs past the end",
                                                     "message Error: CRC error"}));
    EXPECT_EQ(window.Texts(), std::vector<std::string>{"CRC error"});
    EXPECT_EQ(window.fileName, "data\\a.bin");
    EXPECT_EQ(window.fileProgress, std::vector<int>{50});
    EXPECT_EQ(window.written, std::vector<std::string>{"data\\a.bin"});
    EXPECT_EQ(window.returnsToStart, 1);
}

} // namespace
