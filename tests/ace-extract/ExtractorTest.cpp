// Safe extraction: names that try to escape, planted symbolic links, and failures that must leave
// no partial file and never damage an existing one.
#include "ace/ArchiveBuilder.h"

#include "ace-extract/Extractor.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>
#endif

using namespace kuv::ace;
using namespace kuv::ace::testing;
namespace fs = std::filesystem;

namespace {

using TempDir = ScratchDirectory;

// Replaces any existing file; write errors are not checked.
void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Returns the whole file as a string; a missing file reads as empty.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every path below `root`, relative, symbolic links listed but not followed.
std::set<std::string> Tree(const fs::path& root) {
    std::set<std::string> paths;
    // The iterator's default options do not enter linked directories, so a link shows up but its
    // target's files do not.
    for (const auto& item : fs::recursive_directory_iterator(root))
        paths.insert(fs::relative(item.path(), root).generic_string());
    return paths;
}

// The name and result code of each entry, in archive order.
struct Outcome {
    std::vector<std::pair<std::string, ErrorCode>> entries;
};

// Extracts every entry of the archive at `path` into `destination`.
Outcome ExtractInto(const fs::path& path, const fs::path& destination, ArchiveEvents* events = nullptr) {
    Outcome outcome;
    std::unique_ptr<Archive> archive;
    // Uses EXPECT rather than ASSERT because gtest's fatal assertions need a void function; a
    // failed open returns an empty outcome.
    EXPECT_TRUE(Archive::Open(path.string(), archive, events).Ok());
    if (!archive) return outcome;
    std::unique_ptr<Extractor> extractor;
    EXPECT_TRUE(Extractor::Open(destination.string(), extractor).Ok());
    EntryInfo entry;
    // The first header that does not read Ok ends the list, whether at the archive's end or on
    // damage.
    while (archive->ReadHeader(entry).Ok())
        outcome.entries.emplace_back(entry.name, extractor->Extract(*archive).code);
    extractor->Finish();
    return outcome;
}

TEST(Extractor, KeepsEveryEntryInsideTheDestination) {
    TempDir temp;
    const fs::path archive = temp.Path() / "escape.ace";
    WriteFile(archive, ArchiveBuilder()
                           .Add(StoredFile("..\\..\\x", "climbs"))
                           .Add(StoredFile("/etc/x", "absolute"))
                           .Add(StoredFile("C:\\x", "drive"))
                           .Add(StoredFile("sub\\..\\..\\y", "climbs later"))
                           .Add(StoredFile("ok.txt", "fine"))
                           .Bytes());
    // Two levels below the scratch root, so a name climbing two levels would show up in the Tree
    // of the whole scratch folder.
    const fs::path destination = temp.Path() / "out" / "dest";
    const Outcome outcome = ExtractInto(archive, destination);
    // Absolute and drive names are made relative and extracted; names whose dot-dots leave the
    // destination are refused, including one that first steps into sub.
    const std::vector<std::pair<std::string, ErrorCode>> expected{
        {"..\\..\\x", ErrorCode::UnsafePath},      {"/etc/x", ErrorCode::Ok}, {"C:\\x", ErrorCode::Ok},
        {"sub\\..\\..\\y", ErrorCode::UnsafePath}, {"ok.txt", ErrorCode::Ok},
    };
    EXPECT_EQ(outcome.entries, expected);
    EXPECT_EQ(Tree(temp.Path()), (std::set<std::string>{"escape.ace", "out", "out/dest", "out/dest/etc",
                                                        "out/dest/etc/x", "out/dest/x", "out/dest/ok.txt"}));
    // Only C:\x can have written x, so this shows that the drive prefix was dropped rather than
    // the name refused.
    EXPECT_EQ(ReadFile(destination / "x"), "drive");
}

TEST(Extractor, NeverFollowsASymbolicLinkPlantedInTheDestination) {
    TempDir temp;
    const fs::path outside = temp.Path() / "outside";
    const fs::path destination = temp.Path() / "dest";
    fs::create_directories(outside);
    fs::create_directories(destination);
    WriteFile(outside / "victim", Bytes("untouched"));
    std::error_code linkError;
    fs::create_directory_symlink(outside, destination / "linkdir", linkError);
    // The file link is tried only once the directory link has worked, so linkError covers both.
    if (!linkError) fs::create_symlink(outside / "victim", destination / "linkfile", linkError);
#ifdef _WIN32
    // On Windows, making links can need privileges the test may lack, so the test skips; elsewhere
    // a failure fails the test.
    if (linkError) GTEST_SKIP() << "this system makes no symbolic links: " << linkError.message();
#endif
    ASSERT_FALSE(linkError) << linkError.message();

    const fs::path archive = temp.Path() / "links.ace";
    WriteFile(archive, ArchiveBuilder()
                           .Add(StoredFile("linkdir\\planted", "through a directory link"))
                           .Add(StoredFile("linkfile", "over a file link"))
                           .Add(Directory("linkdir\\sub"))
                           .Bytes());
    const Outcome outcome = ExtractInto(archive, destination);
    ASSERT_EQ(outcome.entries.size(), 3u);
    // Writing through the directory link is refused, a file over the file link is written, and a
    // directory under the link is refused.
    EXPECT_EQ(outcome.entries[0].second, ErrorCode::UnsafePath);
    EXPECT_EQ(outcome.entries[1].second, ErrorCode::Ok);
    EXPECT_EQ(outcome.entries[2].second, ErrorCode::UnsafePath);
    EXPECT_EQ(Tree(outside), (std::set<std::string>{"victim"}));
    EXPECT_EQ(ReadFile(outside / "victim"), "untouched");
    // The link itself was replaced by the verified file.
    EXPECT_FALSE(fs::is_symlink(destination / "linkfile"));
    EXPECT_EQ(ReadFile(destination / "linkfile"), "over a file link");
}

// Windows reads "ab:c" as a stream of ab and "CON" as a device; there such names are refused. (A
// single letter and a colon at the start is a drive, dropped everywhere.)
TEST(Extractor, AppliesTheSystemsNameRule) {
    TempDir temp;
    const fs::path archive = temp.Path() / "names.ace";
    WriteFile(archive, ArchiveBuilder().Add(StoredFile("ab:c", "stream?")).Add(StoredFile("CON", "device?")).Bytes());
    const Outcome outcome = ExtractInto(archive, temp.Path() / "dest");
#ifdef _WIN32
    const ErrorCode expected = ErrorCode::UnsafePath;
#else
    const ErrorCode expected = ErrorCode::Ok;
#endif
    const std::vector<std::pair<std::string, ErrorCode>> both{{"ab:c", expected}, {"CON", expected}};
    EXPECT_EQ(outcome.entries, both);
}

TEST(Extractor, ReplacesAnExistingFileOnlyWithAVerifiedOne) {
    TempDir temp;
    const fs::path destination = temp.Path() / "dest";
    fs::create_directories(destination);
    WriteFile(destination / "a.txt", Bytes("old content"));
    FileBlock damaged = StoredFile("a.txt", "new content");
    // One flipped bit makes the stored checksum disagree with the data.
    damaged.crc32 ^= 1;
    WriteFile(temp.Path() / "bad.ace", ArchiveBuilder().Add(damaged).Bytes());
    Outcome outcome = ExtractInto(temp.Path() / "bad.ace", destination);
    ASSERT_EQ(outcome.entries.size(), 1u);
    EXPECT_EQ(outcome.entries[0].second, ErrorCode::CrcError);
    // No leftover file sits beside a.txt, and its old content survives.
    EXPECT_EQ(Tree(destination), (std::set<std::string>{"a.txt"}));
    EXPECT_EQ(ReadFile(destination / "a.txt"), "old content");

    FileBlock good = StoredFile("a.txt", "new content");
    good.attributes = 0x21; // read-only
    WriteFile(temp.Path() / "good.ace", ArchiveBuilder().Add(good).Bytes());
    outcome = ExtractInto(temp.Path() / "good.ace", destination);
    EXPECT_EQ(outcome.entries[0].second, ErrorCode::Ok);
    EXPECT_EQ(ReadFile(destination / "a.txt"), "new content");
    // The entry's attribute bits cleared the owner's write permission.
    EXPECT_EQ(fs::status(destination / "a.txt").permissions() & fs::perms::owner_write, fs::perms::none);
#ifndef _WIN32
    struct stat info {};
    ASSERT_EQ(::stat((destination / "a.txt").c_str(), &info), 0);
    // Read bits for owner, group and others, with no write or execute bits.
    EXPECT_EQ(info.st_mode & 0777, 0444u);
    std::tm civil{};
    // Checked in local time: the year, day and second of the converted modification time.
    const time_t modified = info.st_mtime;
    ::localtime_r(&modified, &civil);
    EXPECT_EQ(civil.tm_year + 1900, 2017); // 0x4A5C48FD is 2017-02-28 09:07:58
    EXPECT_EQ(civil.tm_mday, 28);
    EXPECT_EQ(civil.tm_sec, 58);
#endif
}

TEST(Extractor, LeavesNoPartialFileWhenAVolumeIsMissing) {
    TempDir temp;
    const std::string text(5000, 'v');
    FileBlock part = StoredFile("big.txt", text);
    // The CRC of the whole 5000-byte text, kept for the continuation part.
    const uint32_t crc = part.crc32;
    // The first volume carries only the first 3000 bytes of the entry.
    part.packed = Bytes(text.substr(0, 3000));
    part.flags |= 0x2000;
    WriteFile(temp.Path() / "set.ace",
              ArchiveBuilder(0x0800).Add(StoredFile("first.txt", "complete")).Add(part).Bytes());
    // The remaining 2000 bytes, with the part's flags replaced and the whole text's CRC.
    part.packed = Bytes(text.substr(3000));
    part.flags = 0x0001 | 0x1000;
    part.crc32 = crc;
    // Kept in memory for now, so the first run finds no next volume.
    const std::vector<uint8_t> secondVolume = ArchiveBuilder(0x0800, 1).Add(part).Bytes();
    const fs::path destination = temp.Path() / "dest";
    Outcome outcome = ExtractInto(temp.Path() / "set.ace", destination);
    ASSERT_EQ(outcome.entries.size(), 2u);
    EXPECT_EQ(outcome.entries[0].second, ErrorCode::Ok);
    EXPECT_EQ(outcome.entries[1].second, ErrorCode::MissingVolume);
    // first.txt was written, and nothing of big.txt was left behind.
    EXPECT_EQ(Tree(destination), (std::set<std::string>{"first.txt"}));

    // Once this is written beside set.ace as set.c00, the second run must join both parts into the
    // full text.
    WriteFile(temp.Path() / "set.c00", secondVolume);
    outcome = ExtractInto(temp.Path() / "set.ace", destination);
    EXPECT_EQ(outcome.entries[1].second, ErrorCode::Ok);
    EXPECT_EQ(ReadFile(destination / "big.txt"), text);
}

TEST(Extractor, LeavesNoPartialFileWhenCancelledOrWhenWritingFails) {
    TempDir temp;
    // 200000 bytes, twice the file size limit set below.
    const std::string text(200000, 'c');
    WriteFile(temp.Path() / "a.ace", ArchiveBuilder().Add(StoredFile("a.txt", text)).Bytes());
    const fs::path destination = temp.Path() / "dest";
    fs::create_directories(destination);
    WriteFile(destination / "a.txt", Bytes("previous"));

    struct StopAtOnce : ArchiveEvents {
        // Stopping at the first data block cancels the entry.
        Verdict OnData(std::span<const uint8_t>) override { return Verdict::Stop; }
    } stop;
    Outcome outcome = ExtractInto(temp.Path() / "a.ace", destination, &stop);
    EXPECT_EQ(outcome.entries.at(0).second, ErrorCode::Cancelled);
    EXPECT_EQ(Tree(destination), (std::set<std::string>{"a.txt"}));
    // The cancelled write left the old file as it was.
    EXPECT_EQ(ReadFile(destination / "a.txt"), "previous");

#ifndef _WIN32
    // A file size limit makes the write fail part-way, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes a write past the limit fail with an error rather than end the
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered, so it can be raised back to the saved value.
    limited.rlim_cur = 100000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    // Runs with the limit in force; the limit is restored right after, before any check.
    outcome = ExtractInto(temp.Path() / "a.ace", destination);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);
    // The failed write is reported, and a.txt keeps its previous content with no partial file
    // beside it.
    EXPECT_EQ(outcome.entries.at(0).second, ErrorCode::WriteError);
    EXPECT_EQ(Tree(destination), (std::set<std::string>{"a.txt"}));
    EXPECT_EQ(ReadFile(destination / "a.txt"), "previous");
#endif
}

} // namespace
