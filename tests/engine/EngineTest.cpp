/*
 * Exercises the engine that StagedEngine loads, through its C-style calls: open with a status,
 * read headers, process each entry, set a password per entry and close. The callbacks carry no
 * user pointer, so the static Recorder::current, set in SetUp, routes volume and data callbacks to
 * this fixture's recorder. A test may replace its hooks to decline a volume or stop the data.
 * Archives and split sets are written into a scratch directory. The destination tree is listed
 * afterwards to check that failed, cancelled or unsafe entries leave no file behind. A last test
 * runs the plain C program against the library and compares its printed log.
 */
#include "StagedEngine.h"
#include "TestArchives.h"
#include "ace/EncryptedEntry.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <cstring>
#include <numeric>
#ifndef _WIN32
#include <sys/wait.h>
#endif

namespace {

namespace fs = std::filesystem;
using namespace testarchives;
using kuv::ace::testing::Directory;
using kuv::ace::testing::EncryptedStoredFile;
using kuv::ace::testing::StoredFile;

// What the engine's callbacks were told. The callbacks carry no context, so one recorder is current.
struct Recorder {
    std::vector<std::pair<std::string, int>> volumes;
    std::vector<int> counts;
    std::vector<bool> firstWasSet;
    // By default mode 1 is answered 1 and any other mode 0. The tests see mode 1 as the request
    // for the next volume and mode 0 as the request repeated after that volume was not found.
    std::function<int(const char*, int)> onVolume = [](const char*, int mode) { return mode == 1 ? 1 : 0; };
    // Returning 0 stops the extraction in progress, as
    // DataCallbackStopCancelsAndLeavesNothingPartial relies on; 1 lets it go on.
    std::function<int()> onData = [] { return 1; };

    // The static callbacks dereference this without a check, so SetUp must point it at the
    // fixture's recorder before any archive is opened.
    static Recorder* current;
    static int32_t VolumeProc(const char* name, int32_t mode) {
        current->volumes.emplace_back(name, mode);
        return current->onVolume(name, mode);
    }
    static int32_t DataProc(const void* first, int32_t count) {
        current->counts.push_back(count);
        // Records whether each report came with a non-null data pointer, beside its count.
        current->firstWasSet.push_back(first != nullptr);
        return current->onData();
    }
    int Total() const { return std::accumulate(counts.begin(), counts.end(), 0); }
};
Recorder* Recorder::current = nullptr;

class EngineTest : public testing::Test {
protected:
    StagedEngine engine;
    ScratchDirectory work;
    Recorder recorder;
    TAceOpenRecord record{};
    std::string archivePath;
    // work is declared before destination, so it is already built when work.Slashed() runs here.
    std::string destination = work.Slashed() + "out/";

    void SetUp() override { Recorder::current = &recorder; }

    TAceHandle Open(const std::string& path) {
        // The open record keeps only archivePath.c_str(), so the string is held in a member that
        // outlives the call.
        archivePath = path;
        record = TAceOpenRecord{};
        record.ArchivePath = archivePath.c_str();
        // OpenMode 1 is the only mode that opens. OpenRefusesWrongConstants shows 0, 2 and -1
        // refused with ACE_OPEN_WRONG_CONSTANT.
        record.OpenMode = 1;
        record.Value79 = 4;
        record.VolumeProc = &Recorder::VolumeProc;
        record.DataProc = &Recorder::DataProc;
        return engine.Api().OpenArchive(&record);
    }
    int ReadHeader(TAceHandle handle, TAceEntryHeader& header) {
        return engine.Api().ReadHeader(handle, &header);
    }
    // Every extracting test uses operation 2 with the destination; RefusesBadHandlesAndConstants
    // shows 3 and a null destination refused.
    int Process(TAceHandle handle) { return engine.Api().ProcessFile(handle, 2, destination.c_str()); }
    std::string Out(const std::string& name) const { return destination + name; }
    // Every file and directory below the destination, temporary leftovers included.
    std::vector<std::string> Listing() const {
        std::vector<std::string> names;
        // recursive_directory_iterator throws on a missing directory, so nothing ever extracted
        // gives an empty list instead.
        if (!fs::exists(destination)) return names;
        for (const auto& entry : fs::recursive_directory_iterator(destination))
            names.push_back(fs::relative(entry.path(), destination).generic_string());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(EngineTest, OpenReportsItsStatus) {
    WriteBytes(work.Slashed() + "text.ace", kuv::ace::testing::Bytes("just some text, no archive in here"));
    auto broken = ArchiveBuilder().Add(StoredFile("a", "abc")).Bytes();
    broken[16] ^= 0xFF; // inside the main header after its signature, covered by its check value
    WriteBytes(work.Slashed() + "broken.ace", broken);
    fs::create_directory(work.Slashed() + "folder.ace");
    const struct {
        std::string path;
        int status;
    } cases[] = {
        {work.Slashed() + "absent.ace", ACE_OPEN_NOT_FOUND},
        {work.Slashed() + "text.ace", ACE_OPEN_NOT_ACE},
        {work.Slashed() + "broken.ace", ACE_OPEN_HEADER_BROKEN},
#ifdef _WIN32
        {work.Slashed() + "folder.ace", ACE_OPEN_CANNOT_OPEN}, // Windows opens no folder as a file
#else
        {work.Slashed() + "folder.ace", ACE_OPEN_CANNOT_READ}, // it opens, but reading fails
#endif
    };
    for (const auto& c : cases) {
        // A failed open returns handle 0 and tells why only through record.OpenStatus.
        EXPECT_EQ(Open(c.path), 0) << c.path;
        EXPECT_EQ(int{record.OpenStatus}, c.status) << c.path;
    }
    WriteArchive(work.Slashed() + "good.ace", {StoredFile("a", "abc")});
    TAceHandle handle = Open(work.Slashed() + "good.ace");
    EXPECT_NE(handle, 0);
    EXPECT_EQ(int{record.OpenStatus}, 0);
    EXPECT_EQ(engine.Api().CloseArchive(handle), 0);
}

TEST_F(EngineTest, OpenRefusesWrongConstants) {
    WriteArchive(work.Slashed() + "good.ace", {StoredFile("a", "abc")});
    archivePath = work.Slashed() + "good.ace";
    for (int mode : {0, 2, -1}) {
        record = TAceOpenRecord{};
        record.ArchivePath = archivePath.c_str();
        record.OpenMode = mode;
        EXPECT_EQ(engine.Api().OpenArchive(&record), 0);
        EXPECT_EQ(int{record.OpenStatus}, ACE_OPEN_WRONG_CONSTANT);
    }
    // A valid mode with no archive path is also refused as a wrong constant, not as not found.
    record = TAceOpenRecord{};
    record.OpenMode = 1;
    EXPECT_EQ(engine.Api().OpenArchive(&record), 0);
    EXPECT_EQ(int{record.OpenStatus}, ACE_OPEN_WRONG_CONSTANT);
}

TEST_F(EngineTest, ListsAndExtractsIntoMissingParents) {
    // Three directory levels that do not exist yet, so extraction has to create them.
    destination = work.Slashed() + "home/Games/Default/";
    WriteArchive(work.Slashed() + "set.ace",
                 {Directory("docs"), StoredFile("docs\\readme.txt", "read me"), StoredFile("empty.dat", ""),
                  StoredFile("bin/tool", std::string(100000, 'x'))});
    TAceHandle handle = Open(work.Slashed() + "set.ace");
    ASSERT_NE(handle, 0);
    TAceEntryHeader header;
    std::vector<std::pair<std::string, int>> seen;
    int status;
    while ((status = ReadHeader(handle, header)) == 0) {
        EXPECT_EQ(std::string(header.VolumeName), work.Slashed() + "set.ace");
        int before = recorder.Total();
        seen.emplace_back(header.EntryName, int{header.EntrySize});
        EXPECT_EQ(Process(handle), 0) << header.EntryName;
        EXPECT_EQ(recorder.Total() - before, int{header.EntrySize}) << "data counts add up to EntrySize";
    }
    EXPECT_EQ(status, ACE_END_OF_ARCHIVE);
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{
                        {"docs", 0}, {"docs\\readme.txt", 7}, {"empty.dat", 0}, {"bin/tool", 100000}}));
    // The entry is listed with the backslash it was stored with but lands in the docs
    // subdirectory.
    EXPECT_EQ(ReadText(Out("docs/readme.txt")), "read me");
    EXPECT_EQ(ReadText(Out("bin/tool")), std::string(100000, 'x'));
    EXPECT_TRUE(fs::is_regular_file(Out("empty.dat")));
    // No data report for this archive came with a null first pointer.
    EXPECT_TRUE(std::all_of(recorder.firstWasSet.begin(), recorder.firstWasSet.end(), [](bool set) { return set; }));
    EXPECT_EQ(engine.Api().CloseArchive(handle), 0);
    // Only the extracted files and the directories they needed remain; no temporary file is left.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"bin", "bin/tool", "docs", "docs/readme.txt", "empty.dat"}));
}

TEST_F(EngineTest, AsksBeforeEachNextVolumeAndNamesEachEntrysVolume) {
    // small lies wholly in the first volume. big's 6010 bytes (3000 + 3000 + 10) start there and
    // go on through set.c00 and set.c01.
    std::string first = WriteSplitSet(work.Slashed() + "set", {StoredFile("small", "tiny")}, "big",
                                      {std::string(3000, 'a'), std::string(3000, 'b'), std::string(10, 'c')});
    WriteArchive(work.Slashed() + "other.ace", {});
    TAceHandle handle = Open(first);
    ASSERT_NE(handle, 0);
    TAceEntryHeader header;
    ASSERT_EQ(ReadHeader(handle, header), 0);
    EXPECT_STREQ(header.EntryName, "small");
    ASSERT_EQ(Process(handle), 0);
    // Extracting an entry held wholly in the first volume asks for no volume at all.
    EXPECT_TRUE(recorder.volumes.empty());
    ASSERT_EQ(ReadHeader(handle, header), 0);
    EXPECT_STREQ(header.EntryName, "big");
    // VolumeName is the volume where the entry starts, here the first one, although its data goes
    // on into later volumes.
    EXPECT_EQ(std::string(header.VolumeName), first);
    EXPECT_EQ(int{header.EntrySize}, 6010);
    // Cleared so Total counts big's bytes alone.
    recorder.counts.clear();
    ASSERT_EQ(Process(handle), 0);
    EXPECT_EQ(recorder.volumes, (std::vector<std::pair<std::string, int>>{{work.Slashed() + "set.c00", 1},
                                                                          {work.Slashed() + "set.c01", 1}}));
    EXPECT_EQ(recorder.Total(), 6010);
    EXPECT_EQ(ReadText(Out("big")), std::string(3000, 'a') + std::string(3000, 'b') + std::string(10, 'c'));
    EXPECT_EQ(ReadHeader(handle, header), ACE_END_OF_ARCHIVE);
    engine.Api().CloseArchive(handle);
}

TEST_F(EngineTest, StopsWhenTheVolumeCallbackDeclines) {
    std::string first = WriteSplitSet(work.Slashed() + "set", {}, "big", {"first part", "second part"});
    // Declining the first next-volume request is expected to cancel the entry.
    recorder.onVolume = [](const char*, int) { return 0; };
    TAceHandle handle = Open(first);
    TAceEntryHeader header;
    ASSERT_EQ(ReadHeader(handle, header), 0);
    EXPECT_EQ(Process(handle), ACE_PROCESS_CANCELLED);
    EXPECT_EQ(recorder.volumes.size(), 1u);
    EXPECT_EQ(Listing(), std::vector<std::string>{}) << "nothing partial";
    engine.Api().CloseArchive(handle);
}

TEST_F(EngineTest, MissingVolumeEndsTheEntryAndTheListingWith255) {
    std::string first = WriteSplitSet(work.Slashed() + "set", {StoredFile("before", "kept")}, "big",
                                      {"first part", "second part", "third part"});
    // The middle volume of three is removed. The expected callbacks are a mode-1 request for
    // set.c00, answered 1 by default, then a mode-0 request for the same name, which the default
    // declines.
    fs::remove(work.Slashed() + "set.c00");
    TAceHandle handle = Open(first);
    TAceEntryHeader header;
    ASSERT_EQ(ReadHeader(handle, header), 0);
    ASSERT_EQ(Process(handle), 0);
    ASSERT_EQ(ReadHeader(handle, header), 0);
    EXPECT_EQ(Process(handle), ACE_PROCESS_CANCELLED);
    EXPECT_EQ(recorder.volumes, (std::vector<std::pair<std::string, int>>{{work.Slashed() + "set.c00", 1},
                                                                          {work.Slashed() + "set.c00", 0}}));
    EXPECT_EQ(ReadHeader(handle, header), ACE_PROCESS_CANCELLED) << "the listing never ends in success";
    // The entry before the gap is kept; nothing of big remains.
    EXPECT_EQ(Listing(), std::vector<std::string>{"before"});
    engine.Api().CloseArchive(handle);
}

TEST_F(EngineTest, MissingVolumeMetWhileListingEndsItWith255) {
    std::string first = WriteSplitSet(work.Slashed() + "set", {}, "big", {"first part", "second part"});
    fs::remove(work.Slashed() + "set.c00");
    TAceHandle handle = Open(first);
    TAceEntryHeader header;
    ASSERT_EQ(ReadHeader(handle, header), 0);
    // Not extracted: the next header has to pass over the rest of the entry in the missing volume.
    EXPECT_EQ(ReadHeader(handle, header), ACE_PROCESS_CANCELLED);
    // Listing alone still goes through the volume callback and ends on the declined mode-0 request
    // for the missing file.
    EXPECT_EQ(recorder.volumes.back(), std::make_pair(work.Slashed() + "set.c00", 0));
    engine.Api().CloseArchive(handle);
}

TEST_F(EngineTest, MissingVolumeAnsweredWithRetryLooksAgain) {
    std::string first = WriteSplitSet(work.Slashed() + "set", {}, "big", {"first part, ", "second part"});
    std::string moved = work.Slashed() + "elsewhere";
    fs::rename(work.Slashed() + "set.c00", moved);
    // Answering 1 to the mode-0 request, after the file is moved back, makes the engine look for
    // the volume again and finish.
    recorder.onVolume = [&](const char* name, int mode) {
        if (mode == 0) fs::rename(moved, name); // the user brought the volume back
        return 1;
    };
    TAceHandle handle = Open(first);
    TAceEntryHeader header;
    ASSERT_EQ(ReadHeader(handle, header), 0);
    EXPECT_EQ(Process(handle), 0);
    EXPECT_EQ(ReadText(Out("big")), "first part, second part");
    engine.Api().CloseArchive(handle);
}

TEST_F(EngineTest, DataCallbackStopCancelsAndLeavesNothingPartial) {
    WriteArchive(work.Slashed() + "set.ace",
                 {StoredFile("done", "finished"), StoredFile("long", std::string(300000, 'z')),
                  StoredFile("after", "a")});
    int reports = 0;
    // The third data report answers 0. The expected listing shows the stop lands in long: done is
    // kept, while long and after are absent.
    recorder.onData = [&] { return ++reports == 3 ? 0 : 1; };
    TAceHandle handle = Open(work.Slashed() + "set.ace");
    TAceEntryHeader header;
    ASSERT_EQ(ReadHeader(handle, header), 0);
    ASSERT_EQ(Process(handle), 0);
    ASSERT_EQ(ReadHeader(handle, header), 0);
    EXPECT_EQ(Process(handle), ACE_PROCESS_CANCELLED);
    EXPECT_EQ(Listing(), std::vector<std::string>{"done"});
    engine.Api().CloseArchive(handle);
}

TEST_F(EngineTest, DamagedAndEncryptedEntriesFailAlone) {
    FileBlock damaged = StoredFile("damaged", "payload");
    damaged.crc32 ^= 1;
    FileBlock encrypted = StoredFile("secret", "12345678");
    encrypted.flags |= 0x4000;
    WriteArchive(work.Slashed() + "set.ace", {damaged, encrypted, StoredFile("fine", "ok")});
    // Without a password, as the installer runs it, an encrypted entry is reported as such.
    TAceHandle handle = Open(work.Slashed() + "set.ace");
    TAceEntryHeader header;
    std::vector<int> codes;
    while (ReadHeader(handle, header) == 0) codes.push_back(Process(handle));
    EXPECT_EQ(codes, (std::vector<int>{ACE_PROCESS_CRC_ERROR, ACE_PROCESS_ENCRYPTED, 0}));
    EXPECT_EQ(Listing(), std::vector<std::string>{"fine"});
    engine.Api().CloseArchive(handle);
}

TEST_F(EngineTest, EachProcessFileUsesThePasswordSetLast) {
    WriteArchive(work.Slashed() + "set.ace",
                 {EncryptedStoredFile("one", "first secret", "alpha"),
                  EncryptedStoredFile("two", "second", "beta"), EncryptedStoredFile("three", "third", "beta"),
                  EncryptedStoredFile("four", "fourth", "beta")});
    TAceHandle handle = Open(work.Slashed() + "set.ace");
    TAceEntryHeader header;
    // A password per entry: the right one, a wrong one, the right one again, then none.
    const char* const passwords[] = {"alpha", "alpha", "beta", nullptr};
    std::vector<int> codes;
    for (const char* password : passwords) {
        ASSERT_EQ(ReadHeader(handle, header), 0);
        // SetPassword yields an entry point called with the handle. The expected codes show a
        // wrong password fails as a CRC error and a null one leaves the entry reported as
        // encrypted.
        ASSERT_EQ(engine.SetPassword()(handle, password), 0);
        codes.push_back(Process(handle));
    }
    EXPECT_EQ(codes, (std::vector<int>{0, ACE_PROCESS_CRC_ERROR, 0, ACE_PROCESS_ENCRYPTED}));
    // The wrong password leaves no file, not even a partial or temporary one.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"one", "three"}));
    EXPECT_EQ(ReadText(Out("one")), "first secret");
    EXPECT_EQ(ReadText(Out("three")), "third");
    engine.Api().CloseArchive(handle);
}

TEST_F(EngineTest, RefusesBadHandlesAndConstants) {
    WriteArchive(work.Slashed() + "set.ace", {StoredFile("a", "abc")});
    TAceHandle handle = Open(work.Slashed() + "set.ace");
    TAceEntryHeader header;
    ASSERT_EQ(ReadHeader(handle, header), 0);
    EXPECT_EQ(engine.Api().ProcessFile(handle, 3, destination.c_str()), ACE_PROCESS_WRONG_CONSTANT);
    EXPECT_EQ(engine.Api().ProcessFile(handle, 2, nullptr), ACE_PROCESS_WRONG_CONSTANT);
    // handle + 1000 is taken as a value the engine never issued.
    EXPECT_EQ(engine.Api().ProcessFile(handle + 1000, 2, destination.c_str()), ACE_PROCESS_INVALID_HANDLE);
    EXPECT_EQ(engine.Api().ReadHeader(handle + 1000, &header), ACE_PROCESS_INVALID_HANDLE);
    EXPECT_EQ(engine.SetPassword()(handle + 1000, "x"), ACE_PROCESS_INVALID_HANDLE);
    EXPECT_EQ(engine.Api().CloseArchive(handle), 0);
    // A closed handle is refused by every later call, like a handle never issued; 0 is refused
    // too.
    EXPECT_EQ(engine.Api().CloseArchive(handle), ACE_PROCESS_INVALID_HANDLE);
    EXPECT_EQ(engine.Api().ReadHeader(handle, &header), ACE_PROCESS_INVALID_HANDLE);
    EXPECT_EQ(engine.Api().CloseArchive(0), ACE_PROCESS_INVALID_HANDLE);
}

// The test operation decodes each entry and checks its CRC, and writes nothing at all.
TEST_F(EngineTest, TestOperationChecksEveryEntryAndWritesNothing) {
    kuv::ace::testing::FileBlock bad = StoredFile("bad", "def");
    bad.crc32 ^= 1;
    WriteArchive(work.Slashed() + "set.ace", {StoredFile("good", "abc"), bad});
    TAceHandle handle = Open(work.Slashed() + "set.ace");
    TAceEntryHeader header;
    std::vector<int> codes;
    while (ReadHeader(handle, header) == 0)
        codes.push_back(engine.Api().ProcessFile(handle, ACE_OPERATION_TEST, nullptr));
    EXPECT_EQ(codes, (std::vector<int>{0, ACE_PROCESS_CRC_ERROR}));
    // The destination directory is not even created.
    EXPECT_FALSE(fs::exists(destination));
    engine.Api().CloseArchive(handle);
}

TEST_F(EngineTest, UnsafeNamesStayInsideTheDestination) {
    WriteArchive(work.Slashed() + "set.ace",
                 {StoredFile("..\\escape", "out"), StoredFile("/abs", "out"), StoredFile("in", "in")});
    TAceHandle handle = Open(work.Slashed() + "set.ace");
    TAceEntryHeader header;
    std::vector<int> codes;
    while (ReadHeader(handle, header) == 0) codes.push_back(Process(handle));
    engine.Api().CloseArchive(handle);
    EXPECT_FALSE(fs::exists(work.Slashed() + "escape"));
    EXPECT_FALSE(fs::exists("/abs"));
    EXPECT_EQ(codes.back(), 0);
    // Only the first code is required to be nonzero. The absolute name may be refused or kept
    // inside the destination, but nothing may appear at /abs.
    EXPECT_NE(codes[0], 0);
    EXPECT_EQ(ReadText(Out("in")), "in");
}

TEST_F(EngineTest, LongNamesFillTheFieldWithoutTerminator) {
    std::string name(300, 'n');
    WriteArchive(work.Slashed() + "set.ace", {StoredFile(name, "x")});
    TAceHandle handle = Open(work.Slashed() + "set.ace");
    TAceEntryHeader header;
    // Filling the struct with 0x55 first means every byte checked below was written by ReadHeader.
    // EntryName must hold the first 260 of the 300 characters with no terminator, and Reserved2
    // must be all zero.
    std::memset(&header, 0x55, sizeof header);
    ASSERT_EQ(ReadHeader(handle, header), 0);
    EXPECT_EQ(std::string(header.EntryName, sizeof header.EntryName), name.substr(0, 260));
    EXPECT_EQ(int{header.EntrySize}, 1);
    for (unsigned char byte : header.Reserved2) EXPECT_EQ(byte, 0);
    engine.Api().CloseArchive(handle);
}

} // namespace

namespace {

// Runs a shell command, returns everything it wrote to stdout and stores its exit status in
// exitCode. If the pipe cannot be opened, the output is empty and exitCode keeps the caller's
// value.
std::string RunAndCapture(const std::string& command, int& exitCode) {
    std::string output;
#ifdef _WIN32
    FILE* pipe = ::_popen(command.c_str(), "r"); // text mode: the child ends its lines with CR LF
#else
    FILE* pipe = ::popen(command.c_str(), "r");
#endif
    if (pipe == nullptr) return output;
    char buffer[4096];
    while (std::size_t got = std::fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, got);
#ifdef _WIN32
    exitCode = ::_pclose(pipe);
#else
    int status = ::pclose(pipe);
    // A child that did not exit normally reports -1, which never equals a success code.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    return output;
}

TEST_F(EngineTest, APlainCProgramDrivesTheEngine) {
    std::string first = WriteSplitSet(work.Slashed() + "set", {StoredFile("small", "tiny")}, "big",
                                      {std::string(5000, 'a'), std::string(7, 'b')});
    int exitCode = -1;
#ifdef _WIN32
    const char* quote = "\"";
#else
    const char* quote = "'";
#endif
    const auto quoted = [&](const std::string& text) { return quote + text + quote; };
    // EXTERNAL_PROGRAM comes from the build as the program's path. Each argument is quoted so a
    // path with spaces reaches the program as one argument.
    std::string command =
        quoted(EXTERNAL_PROGRAM) + " " + quoted(engine.Path()) + " " + quoted(first) + " " + quoted(destination);
#ifdef _WIN32
    // cmd /c drops the first and the last quote of a line that holds more than two.
    command = quoted(command);
#endif
    std::string output = RunAndCapture(command, exitCode);
    EXPECT_EQ(exitCode, 0) << output;
    // small needs no volume request, and big asks once for set.c00 with mode 1. The listing ends
    // with status 128, which the program's exit code 0 ties to ACE_END_OF_ARCHIVE.
    EXPECT_EQ(output, "entry small size 4 result 0 data 4\n"
                      "volume 1 " +
                          work.Slashed() +
                          "set.c00\n"
                          "entry big size 5007 result 0 data 5007\n"
                          "end 128\n");
    EXPECT_EQ(ReadText(Out("big")), std::string(5000, 'a') + "bbbbbbb");
}

} // namespace
