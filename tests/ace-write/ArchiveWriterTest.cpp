// Archives written by ArchiveWriter: exact header bytes against the format's tables, and round
// trips through the reader for the shapes the installer and its fixtures need.
#include "ace-write/ArchiveWriter.h"
#include "ace-write/DosTimes.h"
#include "ace-write/StoredName.h"
#include "ace/Archive.h"
#include "ace/Crc32.h"
#include "support/ArchiveMembers.h"
#include "support/BlockedStreamCheck.h"
#include "support/Environment.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

using namespace kuv::ace;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

// Copies each char of the text into one byte, with no terminator, so fixed content and names can
// be compared with file bytes.
Bytes ToBytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// Reads the whole file in binary mode; if the file cannot be opened, the stream yields nothing and
// the result is empty, so a size or content check then fails instead of crashing.
Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a little-endian unsigned value of width bytes (up to 4) starting at offset: bytes 0x34,
// 0x12 read with width 2 give 0x1234. It uses bytes.at, so a file shorter than expected throws and
// fails the test instead of reading past the end.
uint32_t Le(const Bytes& bytes, size_t offset, size_t width) {
    uint32_t value = 0;
    for (size_t i = 0; i < width; ++i) value |= uint32_t{bytes.at(offset + i)} << (8 * i);
    return value;
}

// Uses a seeded mt19937, so a given seed yields the same bytes on every run. Only the low 8 bits
// of each draw are kept, which gives data the compressor cannot shrink.
Bytes Random(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    Bytes bytes(size);
    for (auto& b : bytes) b = static_cast<uint8_t>(random());
    return bytes;
}

// Produces compressible text by drawing from eight fixed words, one of which ends in CRLF, until
// the text reaches size. It is then cut to exactly size bytes, so the last word may be partial;
// the same seed always gives the same text.
Bytes Text(size_t size, unsigned seed) {
    std::mt19937 random(seed);
    const char* words[] = {"setup ", "volume ", "the ", "archive ", "window\r\n", "of ", "install ", "skin "};
    std::string text;
    while (text.size() < size) text += words[random() % 8];
    text.resize(size);
    return ToBytes(text);
}

using TempDir = ScratchDirectory;

using kuv::ace::testing::Member;

// Reads every member back; blocked entries must also keep to what every extractor reads alike.
std::vector<Member> ReadAll(const fs::path& path) {
    // Checks the blocked structure first and records each fault as a non-fatal failure, so the
    // members are still read and compared afterwards.
    for (const std::string& fault : kuv::ace::testing::CheckBlockedArchive(path.string()).faults)
        ADD_FAILURE() << path.filename() << ": " << fault;
    return kuv::ace::testing::ReadMembers(path);
}

// The A.4 sample of the format description, byte for byte.
TEST(ArchiveWriter, WritesTheStoredSampleExactly) {
    TempDir dir;
    const fs::path path = dir.Path() / "a.ace";
    // The sample announces a 1 MiB dictionary.
    ArchiveWriter writer(path.string(), {.dictionaryBits = 20,
                                         .timeCreated = 0x4A5C48FD,
                                         .store = [](const std::string&) { return true; }});
    // The store predicate accepts every name, so the content appears verbatim. Together with the
    // fixed entry time and timeCreated, this keeps every byte deterministic.
    ASSERT_TRUE(writer.AddBytes("a.txt", ToBytes("hello world\r\n"), 0x4A5C48FD).Ok());
    ASSERT_TRUE(writer.Finish().Ok());
    const Bytes expected{0xab, 0xeb, 0x1b, 0x00, 0x00, 0x00, 0x00, 0x2a, 0x2a, 0x41, 0x43, 0x45, 0x2a, 0x2a,
                         0x0a, 0x14, 0x02, 0x00, 0xfd, 0x48, 0x5c, 0x4a, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                         0x00, 0x00, 0x00, 0x92, 0xfb, 0x24, 0x00, 0x01, 0x01, 0x00, 0x0d, 0x00, 0x00, 0x00,
                         0x0d, 0x00, 0x00, 0x00, 0xfd, 0x48, 0x5c, 0x4a, 0x20, 0x00, 0x00, 0x00, 0xe5, 0x3b,
                         0x19, 0xc7, 0x00, 0x03, 0x0a, 0x00, 0x00, 0x00, 0x05, 0x00, 0x61, 0x2e, 0x74, 0x78,
                         0x74, 0x68, 0x65, 0x6c, 0x6c, 0x6f, 0x20, 0x77, 0x6f, 0x72, 0x6c, 0x64, 0x0d, 0x0a};
    // Compares the whole file, so any change in field order, checks or sizes fails here.
    EXPECT_EQ(ReadFile(path), expected);
}

TEST(ArchiveWriter, AnEmptyArchiveIsTheMainHeaderAlone) {
    TempDir dir;
    const fs::path path = dir.Path() / "empty.ace";
    ArchiveWriter writer(path.string(), {.solid = true, .timeCreated = 0x4A5C48FD});
    ASSERT_TRUE(writer.Finish().Ok());
    const Bytes bytes = ReadFile(path);
    // 31 bytes is the 4 bytes of check and size fields plus the 27-byte header that the size field
    // at offset 2 announces.
    ASSERT_EQ(bytes.size(), 31u);
    EXPECT_EQ(Le(bytes, 2, 2), 27u);
    EXPECT_EQ(Le(bytes, 5, 2), 0x8000u); // solid, nothing else
    // The header check is the low 16 bits of the CRC-32 over everything from byte 4, which here is
    // the whole 27-byte header.
    EXPECT_EQ(Le(bytes, 0, 2), Crc32::Of(std::span(bytes).subspan(4)) & 0xFFFF);
    EXPECT_TRUE(ReadAll(path).empty());
}

// SOURCE_DATE_EPOCH: the archive's date is that moment, and no entry is dated later than it; older
// entries keep their own dates.
TEST(ArchiveWriter, ClampsItsDatesToTheGivenMoment) {
    TempDir dir;
    const fs::path path = dir.Path() / "clamped.ace";
    const fs::path fresh = dir.Path() / "fresh.txt";
    std::ofstream(fresh) << "written just now";
    const int64_t epoch = 1'600'000'000; // 2020, before any file this test writes
    // Lies one day (86,400 s) before the clamp moment, so it must come through unchanged.
    const uint32_t older = DosTimeFromUnix(epoch - 86'400);
    // The fresh file's modification time is the current time, later than epoch, so its date must
    // be lowered to epoch.
    ArchiveWriter writer(path.string(), {.clampTime = epoch});
    ASSERT_TRUE(writer.AddFile(fresh, "fresh.txt").Ok());
    ASSERT_TRUE(writer.AddBytes("older.txt", ToBytes("a day older"), older).Ok());
    ASSERT_TRUE(writer.Finish().Ok());

    std::unique_ptr<Archive> archive;
    ASSERT_TRUE(Archive::Open(path.string(), archive).Ok());
    // The main header carries the clamp moment rather than the time of writing.
    EXPECT_EQ(archive->Info().main.timeCreated, DosTimeFromUnix(epoch));
    const auto members = ReadAll(path);
    ASSERT_EQ(members.size(), 2u);
    // Members come back in the order they were added: the fresh file, which was clamped, then the
    // older entry.
    EXPECT_EQ(members[0].info.dosTime, DosTimeFromUnix(epoch));
    EXPECT_EQ(members[1].info.dosTime, older);
}

TEST(ArchiveWriter, ReadsSourceDateEpochStrictly) {
    struct Case {
        const char* value; // nullptr: not set
        bool ok;
        std::optional<int64_t> epoch;
    };
    // Unset and empty both succeed with no epoch. Only plain decimal digits are accepted. A sign,
    // a leading space, trailing letters or a value too large for int64 each fail with BadUsage.
    const Case cases[] = {
        {nullptr, true, std::nullopt}, {"", true, std::nullopt},   {"1700000000", true, 1700000000},
        {"0", true, 0},                {"17000x", false, {}},      {"-5", false, {}},
        {" 12", false, {}},            {"99999999999999999999", false, {}},
    };
    for (const Case& c : cases) {
        if (c.value) SetEnvironment("SOURCE_DATE_EPOCH", c.value);
        else UnsetEnvironment("SOURCE_DATE_EPOCH");
        // Starts at 42, so a passing case also proves that SourceDateEpoch overwrites the value,
        // even with nullopt.
        std::optional<int64_t> epoch = 42;
        const Result result = SourceDateEpoch(epoch);
        EXPECT_EQ(result.Ok(), c.ok) << (c.value ? c.value : "(unset)");
        if (c.ok) EXPECT_EQ(epoch, c.epoch) << (c.value ? c.value : "(unset)");
        else EXPECT_EQ(result.code, ErrorCode::BadUsage);
    }
    // Cleared afterwards so later tests do not see the last case's value.
    UnsetEnvironment("SOURCE_DATE_EPOCH");
}

// One round-trip scenario: a label for the trace, the files in add order with their content, and
// the writer options to use.
struct RoundTripCase {
    const char* what;
    std::vector<std::pair<std::string, Bytes>> files;
    WriterOptions options;
};

TEST(ArchiveWriter, RoundTripsThroughTheReader) {
    std::vector<std::pair<std::string, Bytes>> smallFiles;
    // 300 text files, 200 to 2,293 bytes long (200 + 299 × 7), each with its own seed.
    for (int i = 0; i < 300; ++i)
        smallFiles.push_back({"small/file " + std::to_string(i) + ".txt", Text(200 + i * 7, i)});
    // 'a' once, then cached-distance matches of the longest length (258 bytes): exactly one block
    // of 32767 symbols.
    const Bytes oneBlock(1 + 258 * 32766, 'a');
    // 700,000 bytes of text plus 600,000 of noise, then the first 900,000 appended again, for
    // 2,200,000 bytes in all. With dictionaryBits 16 (a 64 KiB window), those copies lie far
    // outside the window.
    Bytes mixed = Text(700000, 1);
    const Bytes noise = Random(600000, 2);
    mixed.insert(mixed.end(), noise.begin(), noise.end());
    mixed.insert(mixed.end(), mixed.begin(), mixed.begin() + 900000); // repeats from beyond 64 KiB
    // Repeats from 400 KB back: beyond the default level's dictionary, within the better levels'.
    Bytes farRepeat = Random(400000, 12);
    // 800,000 bytes, whose second half equals its first.
    farRepeat.insert(farRepeat.end(), farRepeat.begin(), farRepeat.end());

    const std::vector<RoundTripCase> cases{
        {"empty files", {{"empty", {}}, {"dir/also empty", {}}}, {}},
        {"exactly one block", {{"run", oneBlock}}, {}},
        {"larger than the dictionary", {{"mixed.bin", mixed}}, {.dictionaryBits = 16}},
        {"repeats beyond the default dictionary", {{"far.bin", farRepeat}}, {}},
        {"repeats within a solid archive's dictionary", {{"far.bin", farRepeat}}, {.solid = true}},
        {"repeats within the good level's dictionary", {{"far.bin", farRepeat}}, {.level = CompressionLevel::Good}},
        {"compressible and incompressible",
         {{"text.txt", Text(300000, 3)}, {"noise.bin", Random(200000, 4)}},
         {}},
        {"many small files, solid", smallFiles, {.solid = true}},
        {"stored and compressed in a solid archive",
         {{"kuv.ini", Text(5000, 5)}, {"data/a.txt", Text(40000, 5)}, {"data/b.txt", Text(40000, 6)}},
         {.solid = true, .store = [](const std::string& name) { return name == "kuv.ini"; }}},
        {"fastest", {{"text.txt", Text(300000, 7)}}, {.level = CompressionLevel::Fastest}},
        {"best", {{"text.txt", Text(300000, 8)}}, {.level = CompressionLevel::Best}},
    };
    for (const RoundTripCase& c : cases) {
        // Each case runs twice, plain and blocked, so the blocked layout covers the same shapes
        // and also goes through ReadAll's structure check.
        for (bool blocked : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (blocked ? ", blocked" : ""));
            TempDir dir;
            const fs::path path = dir.Path() / "t.ace";
            // A fresh copy per run, because only the blocked flag differs between the two runs.
            WriterOptions options = c.options;
            options.blocked = blocked;
            ArchiveWriter writer(path.string(), options);
            for (const auto& [name, data] : c.files)
                ASSERT_TRUE(writer.AddBytes(name, data, 0x4A5C48FD).Ok());
            ASSERT_TRUE(writer.Finish().Ok());
            const auto members = ReadAll(path);
            ASSERT_EQ(members.size(), c.files.size());
            for (size_t i = 0; i < members.size(); ++i) {
                std::string expectedName = c.files[i].first;
                // Names come back with backslashes, as StoredName converts them. The store
                // predicate below is given that same stored form.
                std::replace(expectedName.begin(), expectedName.end(), '/', '\\');
                EXPECT_EQ(members[i].info.name, expectedName);
                EXPECT_TRUE(members[i].content == c.files[i].second) << expectedName;
                EXPECT_EQ(members[i].info.dosTime, 0x4A5C48FDu);
                // Stored is only asserted when the case has a predicate that accepts this name.
                // Other entries may be stored or compressed, so their method is not checked.
                const bool stored = c.options.store && c.options.store(expectedName);
                if (stored) {
                    EXPECT_EQ(members[i].info.method, 0) << expectedName;
                }
            }
        }
    }
}

TEST(ArchiveWriter, SolidArchivesShareTheDictionary) {
    TempDir dir;
    std::vector<Bytes> files;
    // Fifty identical files, all from seed 100.
    for (int i = 0; i < 50; ++i) files.push_back(Text(3000, 100)); // the same text fifty times
    auto size = [&](bool solid) {
        const fs::path path = dir.Path() / (solid ? "solid.ace" : "plain.ace");
        ArchiveWriter writer(path.string(), {.solid = solid});
        for (size_t i = 0; i < files.size(); ++i)
            EXPECT_TRUE(writer.AddBytes("f" + std::to_string(i), files[i]).Ok());
        EXPECT_TRUE(writer.Finish().Ok());
        EXPECT_EQ(ReadAll(path).size(), files.size());
        return fs::file_size(path);
    };
    // The solid archive must be under a third the size of the plain one. Each plain entry starts
    // with an empty dictionary, while a solid entry can match the earlier copies.
    EXPECT_LT(size(true) * 3, size(false));
}

TEST(ArchiveWriter, IncompressibleDataIsStored) {
    TempDir dir;
    const fs::path path = dir.Path() / "noise.ace";
    // Solid, so the second entry can reach back into the first one's data.
    ArchiveWriter writer(path.string(), {.solid = true});
    const Bytes noise = Random(100000, 9);
    ASSERT_TRUE(writer.AddBytes("noise", noise).Ok());
    ASSERT_TRUE(writer.AddBytes("again", noise).Ok()); // refers back into the stored entry
    ASSERT_TRUE(writer.Finish().Ok());
    const auto members = ReadAll(path);
    ASSERT_EQ(members.size(), 2u);
    // The random data does not shrink, so the first entry is stored (method 0). The identical
    // second entry compresses with method 1 to under 2,000 of its 100,000 bytes.
    EXPECT_EQ(members[0].info.method, 0);
    EXPECT_EQ(members[1].info.method, 1);
    EXPECT_LT(members[1].info.packedSize, 2000u);
    EXPECT_TRUE(members[1].content == noise);
}

TEST(ArchiveWriter, RefusesNamesThatExtractorsWouldAlter) {
    // Rejected in turn: the empty name, an absolute path, a parent step, a current-directory step,
    // a drive prefix, an empty component and a trailing separator.
    for (const char* bad : {"", "/etc/passwd", "a/../b", "./a", "C:x", "a//b", "dir/"}) {
        std::string stored;
        EXPECT_EQ(StoredName(bad, stored).code, ErrorCode::BadUsage) << bad;
    }
    std::string stored;
    // Spaces are kept, and both separators become backslashes.
    ASSERT_TRUE(StoredName("dir/sub dir\\file name.txt", stored).Ok());
    EXPECT_EQ(stored, "dir\\sub dir\\file name.txt");
}

TEST(ArchiveWriter, ConvertsTimesToDosFormat) {
    // Setting TZ to UTC and rereading it keeps the expected values independent of the machine's
    // zone. TZ is not restored afterwards.
    SetEnvironment("TZ", "UTC");
#ifdef _WIN32
    _tzset();
#else
    tzset();
#endif
    EXPECT_EQ(DosTimeFromUnix(1488272878), 0x4A5C48FDu); // 2017-02-28 09:07:58
    // Unix time 0 lies before the earliest DOS date, so the result is clamped to it.
    EXPECT_EQ(DosTimeFromUnix(0), 0x00210000u);          // before 1980: 1980-01-01
}

// One entry over three volumes: every header checked at its offsets against the format's tables.
TEST(MultiVolume, SplitsAnEntryAcrossThreeVolumesWithTheRightFlags) {
    TempDir dir;
    const fs::path path = dir.Path() / "set.ace";
    const Bytes noise = Random(250000, 11);
    // 250,000 bytes of noise are stored, and the volume limit is 100,000 bytes, so the entry needs
    // three volumes and the first two must be full.
    ArchiveWriter writer(path.string(), {.solid = true, .volumeSize = 100000, .timeCreated = 0x4A5C48FD});
    ASSERT_TRUE(writer.AddBytes("big file.bin", noise, 0x4A5C48FD).Ok());
    ASSERT_TRUE(writer.Finish().Ok());
    const std::vector<std::string> names{"set.ace", "set.c00", "set.c01"};
    ASSERT_EQ(writer.VolumePaths().size(), 3u);
    // Every part has 0x8000 and 0x0001 (PACK_SIZE present). The first part adds only 0x2000, the
    // last only 0x1000, and the middle part both.
    const uint16_t fileFlags[] = {0x8000 | 0x2000 | 1, 0x8000 | 0x3000 | 1, 0x8000 | 0x1000 | 1};
    uint64_t packedTotal = 0;
    for (size_t v = 0; v < 3; ++v) {
        EXPECT_EQ(fs::path(writer.VolumePaths()[v]).filename(), names[v]);
        const Bytes bytes = ReadFile(writer.VolumePaths()[v]);
        if (v < 2) {
            EXPECT_EQ(bytes.size(), 100000u);
        }
        // Main header: CRC over bytes 4..30, flags solid + multi-volume, volume number.
        EXPECT_EQ(Le(bytes, 0, 2), Crc32::Of(std::span(bytes).subspan(4, 27)) & 0xFFFF);
        EXPECT_EQ(Le(bytes, 5, 2), 0x8800u);
        // Byte 17 is the main header's volume number: 0, 1, 2.
        EXPECT_EQ(bytes[17], v);
        // File header at 31: its own CRC, flags, PACK_SIZE = the rest of the volume, whole sizes.
        const size_t headSize = Le(bytes, 33, 2);
        EXPECT_EQ(headSize, 31u + 12u);
        // The file header's check covers headSize bytes starting at its type byte, offset 35.
        EXPECT_EQ(Le(bytes, 31, 2), Crc32::Of(std::span(bytes).subspan(35, headSize)) & 0xFFFF);
        EXPECT_EQ(bytes[35], 1);
        EXPECT_EQ(Le(bytes, 36, 2), fileFlags[v]);
        // PACK_SIZE equals everything after the header, so each volume holds only this entry's
        // part. The original size at 42 is the whole file's size in every part.
        EXPECT_EQ(Le(bytes, 38, 4), bytes.size() - 35 - headSize);
        EXPECT_EQ(Le(bytes, 42, 4), noise.size());
        packedTotal += Le(bytes, 38, 4);
        // Offset 54 is 35 + 19 (type, flags, both sizes, time and attributes). Only the last part
        // is required to hold the whole data's CRC.
        if (v == 2) {
            EXPECT_EQ(Le(bytes, 54, 4), Crc32::Of(noise));
        }
    }
    EXPECT_EQ(packedTotal, noise.size()); // stored: the parts add up to the data
    const auto members = ReadAll(path);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_TRUE(members[0].content == noise);
}

struct SetCase {
    unsigned volumes;
    std::vector<std::string> someNames; // volume index -> expected file name
};

TEST(MultiVolume, SpreadsOverAGivenNumberOfVolumes) {
    // Volume index v ≥ 1 is named .c(v−1) while that fits in two digits, so index 43 is .c42 and
    // index 100 is .c99. After that the extension is the plain number, so index 101 is .100 and
    // index 104 is .103.
    const std::vector<SetCase> cases{
        {44, {"set.ace", "set.c00", "set.c42"}},
        {105, {"set.ace", "set.c98", "set.c99", "set.100", "set.103"}},
    };
    for (const SetCase& c : cases) {
        for (bool blocked : {false, true}) {
            SCOPED_TRACE(std::to_string(c.volumes) + (blocked ? " volumes, blocked" : " volumes"));
            TempDir dir;
            const fs::path path = dir.Path() / "set.ace";
            std::vector<Bytes> files;
            ArchiveWriter writer(path.string(),
                                 {.solid = true, .volumeCount = c.volumes, .blocked = blocked});
            // The directories come first and last, so file i is member i + 1, the member count is
            // files + 2, and the last member must be a directory.
            ASSERT_TRUE(writer.AddDirectory("docs").Ok());
            for (int i = 0; i < 40; ++i) {
                // Every third file is random, 9,000 + 97 × i bytes; the rest are text of 30,000 +
                // 1,000 × i bytes.
                files.push_back(i % 3 == 0 ? Random(9000 + 97 * i, i) : Text(30000 + 1000 * i, i));
                ASSERT_TRUE(writer.AddBytes("docs/file " + std::to_string(i), files.back()).Ok());
            }
            ASSERT_TRUE(writer.AddDirectory("empty at the end").Ok());
            ASSERT_TRUE(writer.Finish().Ok());
            const auto& paths = writer.VolumePaths();
            ASSERT_EQ(paths.size(), c.volumes);
            auto nameOf = [&](size_t i) { return fs::path(paths[i]).filename().string(); };
            EXPECT_EQ(nameOf(0), c.someNames.front());
            EXPECT_EQ(nameOf(paths.size() - 1), c.someNames.back());
            for (const std::string& name : c.someNames) EXPECT_TRUE(fs::exists(dir.Path() / name)) << name;
            // About equal: every volume but the last has the same size, the last no more.
            const auto full = fs::file_size(paths[0]);
            for (size_t v = 0; v < paths.size(); ++v) {
                const Bytes bytes = ReadFile(paths[v]);
                // The volume number byte must equal the index; indices up to 104 fit in a byte.
                EXPECT_EQ(bytes[17], static_cast<uint8_t>(v));
                if (v + 1 < paths.size()) {
                    EXPECT_EQ(bytes.size(), full) << v;
                }
                EXPECT_LE(bytes.size(), full);
            }
            const auto members = ReadAll(path);
            ASSERT_EQ(members.size(), files.size() + 2);
            for (size_t i = 0; i < files.size(); ++i) EXPECT_TRUE(members[i + 1].content == files[i]) << i;
            EXPECT_TRUE(members.back().info.IsDirectory());
        }
    }
}

TEST(MultiVolume, RefusesVolumesTooSmallForTheHeaders) {
    TempDir dir;
    // The file header alone (4 + 31 + 36 bytes for this name) exceeds 60 before any data. AddBytes
    // still succeeds, and the error only shows at Finish, as BadUsage.
    ArchiveWriter writer((dir.Path() / "tiny.ace").string(), {.volumeSize = 60});
    ASSERT_TRUE(writer.AddBytes("a rather long name for a tiny volume", Text(1000, 1)).Ok());
    EXPECT_EQ(writer.Finish().code, ErrorCode::BadUsage);
}

} // namespace
