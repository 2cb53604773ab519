// The archive reader over archives built in memory: layout, flags, volumes, solid state, errors.
#include "ArchiveBuilder.h"

#include "ace/Archive.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace kuv::ace;
using namespace kuv::ace::testing;

namespace {

// Collects every entry's bytes through the sink.
struct Collector : DataSink {
    // Each Write appends, so after Extract this holds the entry's bytes in the order the reader
    // produced them.
    std::vector<uint8_t> bytes;
    void Write(std::span<const uint8_t> chunk) override {
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    }
};

// One row per entry. A row named "<header>" records a header failure rather than an entry.
struct Extracted {
    std::string name;
    Result result;
    std::string content;
};

// Alternates ReadHeader and Extract, since Extract works on the entry the last header described.
// EndOfArchive ends the loop without adding a row. Any other header error is stored as the final
// row, so tests can read the failing result from all.back(). Each entry gets a fresh Collector, so
// its content never mixes with earlier entries.
std::vector<Extracted> ExtractAll(Archive& archive) {
    std::vector<Extracted> all;
    EntryInfo entry;
    while (true) {
        const Result header = archive.ReadHeader(entry);
        if (header.code == ErrorCode::EndOfArchive) break;
        if (!header.Ok()) {
            all.push_back({"<header>", header, ""});
            break;
        }
        Collector sink;
        const Result result = archive.Extract(&sink);
        all.push_back({entry.name, result, std::string(sink.bytes.begin(), sink.bytes.end())});
    }
    return all;
}

// Reads two hex digits at a time and skips single spaces and newlines. For example, "ab eb" gives
// 0xAB at i = 0, skips the space at i = 2, gives 0xEB at i = 3, and stops at i = 5 because 5 + 1
// is not below 5.
std::vector<uint8_t> Hex(std::string_view text) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < text.size();) {
        if (text[i] == ' ' || text[i] == '\n') {
            ++i;
            continue;
        }
        bytes.push_back(static_cast<uint8_t>(std::stoi(std::string(text.substr(i, 2)), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

// A whole archive written as hex and parsed by Hex. The damage tests treat bytes 31 and 32 as the
// file header's check value, covering the 36 bytes from offset 35, and treat offset 71 as where
// the entry's data begins.
const char* const StoredSample = R"(ab eb 1b 00 00 00 00 2a 2a 41 43 45 2a 2a 0a 14
02 00 fd 48 5c 4a 00 00 00 00 00 00 00 00 00 92
fb 24 00 01 01 00 0d 00 00 00 0d 00 00 00 fd 48
5c 4a 20 00 00 00 e5 3b 19 c7 00 03 0a 00 00 00
05 00 61 2e 74 78 74 68 65 6c 6c 6f 20 77 6f 72
6c 64 0d 0a)";

// A second archive in the same hex form. The solid and damaged-data tests take everything from
// offset 71 to the end as this entry's packed stream.
const char* const Lz77Sample = R"(ab eb 1b 00 00 00 00 2a 2a 41 43 45 2a 2a 0a 14
02 00 fd 48 5c 4a 00 00 00 00 00 00 00 00 00 8f
c9 24 00 01 01 00 1c 00 00 00 1a 00 00 00 fd 48
5c 4a 20 00 00 00 d6 c6 e5 eb 01 03 0a 00 00 00
05 00 62 2e 74 78 74 89 b6 09 83 bd f7 ec ad ef
3d bd e2 97 f7 de 7b 27 81 c0 04 17 bc 01 40 00
00 00 50)";

// Opens through the in-memory opener, so no files are touched. A failed Open is reported as a
// non-fatal expectation carrying the reader's message, and the pointer is returned as it stands.
std::unique_ptr<Archive> OpenMemory(MemoryVolumeOpener& volumes, const std::string& path = "a.ace",
                                    ArchiveEvents* events = nullptr) {
    std::unique_ptr<Archive> archive;
    const Result result = Archive::Open(path, archive, events, &volumes);
    EXPECT_TRUE(result.Ok()) << result.message;
    return archive;
}

// Both volumes stay in the same opener, so the second Open finds "b.ace" next to "a.ace".
TEST(Archive, ReadsTheSampleArchives) {
    MemoryVolumeOpener volumes;
    volumes.Add("a.ace", Hex(StoredSample));
    auto archive = OpenMemory(volumes);
    auto all = ExtractAll(*archive);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].name, "a.txt");
    EXPECT_TRUE(all[0].result.Ok()) << all[0].result.message;
    EXPECT_EQ(all[0].content, "hello world\r\n");
    // Entry() is read after ExtractAll has already hit EndOfArchive, so the reader still describes
    // the last entry it read.
    EXPECT_EQ(archive->Entry().dosTime, 0x4A5C48FDu);

    volumes.Add("b.ace", Hex(Lz77Sample));
    archive = OpenMemory(volumes, "b.ace");
    all = ExtractAll(*archive);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].result.Ok()) << all[0].result.message;
    EXPECT_EQ(all[0].content, "abcabcabcabcabcabcabcabc\r\n");
}

TEST(Archive, FindsTheMainHeaderBehindFrontData) {
    std::vector<uint8_t> bytes(5000, 'x');
    const std::string fake = "**ACE**"; // a signature without a valid header is passed over
    bytes.insert(bytes.begin() + 100, fake.begin(), fake.end());
    const auto archive = Hex(StoredSample);
    bytes.insert(bytes.end(), archive.begin(), archive.end());
    MemoryVolumeOpener volumes;
    volumes.Add("sfx.exe", bytes);
    auto reader = OpenMemory(volumes, "sfx.exe");
    // 5000 bytes of 'x' plus the 7 bytes of the fake signature put the real archive at offset
    // 5007.
    EXPECT_EQ(reader->Info().archiveOffset, 5007u);
    auto all = ExtractAll(*reader);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].content, "hello world\r\n");
}

// Flags for the archive's main header.
constexpr uint16_t MultiVolume = 0x0800, Solid = 0x8000;
// Flags for an entry. SolidEntry has the same value as Solid but is set on each file block.
constexpr uint16_t ContinuedFromPrevious = 0x1000, ContinuesInNext = 0x2000, EncryptedFlag = 0x4000,
                   SolidEntry = 0x8000;

// Records what the reader told its caller, and answers as told.
struct Recorder : ArchiveEvents {
    // Volume paths in the order the reader asked for them.
    std::vector<std::string> nextVolumes;
    std::vector<std::string> missingVolumes;
    size_t dataBytes = 0;
    Verdict nextVolumeAnswer = Verdict::Continue;
    // SIZE_MAX means OnData never asks to stop.
    size_t stopAfterBytes = SIZE_MAX;
    MemoryVolumeOpener* insertOnMissing = nullptr; // "inserts the disk" when asked
    std::vector<uint8_t> insertedVolume;

    // The count runs across all entries of the archive. With stopAfterBytes = 1, the first
    // nonempty chunk already returns Stop.
    Verdict OnData(std::span<const uint8_t> bytes) override {
        dataBytes += bytes.size();
        return dataBytes >= stopAfterBytes ? Verdict::Stop : Verdict::Continue;
    }
    Verdict OnNextVolume(const std::string& path) override {
        nextVolumes.push_back(path);
        return nextVolumeAnswer;
    }
    // The first report adds insertedVolume under the asked path and continues, so the reader can
    // retry. Any later report returns Stop, so a volume that still fails cannot make the reader
    // ask forever.
    Verdict OnMissingVolume(std::string& path) override {
        missingVolumes.push_back(path);
        if (!insertOnMissing || missingVolumes.size() > 1) return Verdict::Stop;
        insertOnMissing->Add(path, insertedVolume);
        return Verdict::Continue;
    }
};

// 50 bytes in total, so the pieces below are 20, 20 and 10 bytes.
const std::string SplitText = "hello world, split across three volumes of a set\r\n";

// set.ace, set.c00, set.c01: a directory, a text split over all three volumes, then a small
// LZ77 entry that may copy from the split one (solid).
void AddSplitSet(MemoryVolumeOpener& volumes, uint16_t extraMainFlags = Solid) {
    const uint16_t mainFlags = MultiVolume | extraMainFlags;
    FileBlock part = StoredFile("dir\\a.txt", SplitText);
    // The CRC of the whole text is taken before the packed bytes are replaced by a piece.
    const uint32_t wholeCrc = part.crc32;
    const std::string pieces[] = {SplitText.substr(0, 20), SplitText.substr(20, 20), SplitText.substr(40)};
    const uint16_t partFlags[] = {ContinuesInNext, ContinuedFromPrevious | ContinuesInNext,
                                  ContinuedFromPrevious};
    const char* names[] = {"set.ace", "set.c00", "set.c01"};
    for (int i = 0; i < 3; ++i) {
        // i is passed as each volume's number, which the wrong-number test below depends on.
        ArchiveBuilder volume(mainFlags, static_cast<uint8_t>(i));
        if (i == 0) volume.Add(Directory("dir"));
        part.packed = Bytes(pieces[i]);
        // The first piece only continues, the middle one is continued and continues, and the last
        // is only continued.
        part.flags = static_cast<uint16_t>(0x0001 | SolidEntry | partFlags[i]);
        part.crc32 = i == 2 ? wholeCrc : 0x12345678; // only the last part's CRC counts
        volume.Add(part);
        if (i == 2) volume.Add(StoredFile("tail.txt", "end"));
        volumes.Add(names[i], volume.Bytes());
    }
}

TEST(Archive, ExtractsEntriesSplitAcrossVolumes) {
    MemoryVolumeOpener volumes;
    AddSplitSet(volumes);
    Recorder events;
    auto archive = OpenMemory(volumes, "set.ace", &events);
    EXPECT_TRUE(archive->Info().IsMultiVolume());
    auto all = ExtractAll(*archive);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_TRUE(all[0].result.Ok());
    EXPECT_EQ(all[1].name, "dir\\a.txt");
    EXPECT_TRUE(all[1].result.Ok()) << all[1].result.message;
    EXPECT_EQ(all[1].content, SplitText);
    EXPECT_EQ(all[2].content, "end");
    // Only the two volumes after the first are asked for.
    EXPECT_EQ(events.nextVolumes, (std::vector<std::string>{"set.c00", "set.c01"}));
    EXPECT_EQ(archive->VolumePath(), "set.c01");
    EXPECT_EQ(archive->VolumeIndex(), 2u);
    // 50 bytes of split text plus the 3 bytes of "end"; the directory adds none.
    EXPECT_EQ(events.dataBytes, SplitText.size() + 3);
}

TEST(Archive, ListsSplitEntriesWithTheirWholePackedSize) {
    MemoryVolumeOpener volumes;
    AddSplitSet(volumes);
    auto archive = OpenMemory(volumes, "set.ace");
    EntryInfo entry;
    ASSERT_TRUE(archive->ReadHeader(entry).Ok());
    ASSERT_TRUE(archive->ReadHeader(entry).Ok());
    // Before skipping, the header from the first volume reports only its own 20-byte piece.
    EXPECT_EQ(entry.packedSize, 20u);
    // Passing over walks through the later volumes, after which Entry() reports the whole 50 bytes
    // and the volume the entry ends in.
    ASSERT_TRUE(archive->Skip(SkipMode::PassOver).Ok());
    EXPECT_EQ(archive->Entry().packedSize, SplitText.size());
    EXPECT_EQ(archive->Entry().lastVolume, 2u);
    ASSERT_TRUE(archive->ReadHeader(entry).Ok());
    // The tail entry starts in the last volume, where the split entry ended.
    EXPECT_EQ(entry.firstVolume, 2u);
    EXPECT_EQ(archive->ReadHeader(entry).code, ErrorCode::EndOfArchive);
}

TEST(Archive, ReportsAMissingMiddleVolumeAndStops) {
    MemoryVolumeOpener volumes;
    AddSplitSet(volumes);
    volumes.Remove("set.c00");
    Recorder events;
    auto archive = OpenMemory(volumes, "set.ace", &events);
    auto all = ExtractAll(*archive);
    // all[1] is the split entry; the directory comes first.
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[1].result.code, ErrorCode::MissingVolume);
    EXPECT_TRUE(all[1].result.EndsArchive());
    EXPECT_EQ(events.missingVolumes, (std::vector<std::string>{"set.c00"}));
    EntryInfo entry;
    EXPECT_EQ(archive->ReadHeader(entry).code, ErrorCode::MissingVolume); // the set cannot go on
}

TEST(Archive, TriesAgainWhenTheCallerSuppliesTheMissingVolume) {
    MemoryVolumeOpener volumes;
    AddSplitSet(volumes);
    Recorder events;
    // Take c00 away; the recorder puts it back when asked, as a user inserting a disk would.
    MemoryVolumeOpener partial;
    AddSplitSet(partial);
    partial.Remove("set.c00");
    Result error;
    // Reads c00 out of the complete set so the recorder can hand it over later.
    const std::unique_ptr<VolumeFile> c00 = volumes.Open("set.c00", error);
    events.insertedVolume.resize(static_cast<size_t>(c00->Size()));
    c00->ReadAt(0, events.insertedVolume);
    // The recorder adds the volume to the same opener the reader is using, so the retry finds it.
    events.insertOnMissing = &partial;
    auto archive = OpenMemory(partial, "set.ace", &events);
    auto all = ExtractAll(*archive);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[1].content, SplitText);
    // A single report shows the first retry succeeded.
    EXPECT_EQ(events.missingVolumes.size(), 1u);
}

TEST(Archive, StopsWhenTheCallerDeclinesTheNextVolumeOrTheData) {
    MemoryVolumeOpener volumes;
    AddSplitSet(volumes);
    Recorder declines;
    declines.nextVolumeAnswer = Verdict::Stop;
    auto archive = OpenMemory(volumes, "set.ace", &declines);
    auto all = ExtractAll(*archive);
    ASSERT_GE(all.size(), 2u);
    // Refusing the next volume ends the whole set, not just this entry.
    EXPECT_EQ(all[1].result.code, ErrorCode::VolumeDeclined);
    EXPECT_TRUE(all[1].result.EndsArchive());

    Recorder stops;
    // The second reader is told to stop as soon as any data arrives.
    stops.stopAfterBytes = 1;
    archive = OpenMemory(volumes, "set.ace", &stops);
    EntryInfo entry;
    // The first header is the directory; the second is the split entry that Test decodes.
    ASSERT_TRUE(archive->ReadHeader(entry).Ok());
    ASSERT_TRUE(archive->ReadHeader(entry).Ok());
    const Result stopped = archive->Test();
    EXPECT_EQ(stopped.code, ErrorCode::Cancelled);
    EXPECT_FALSE(stopped.EndsArchive()); // the data was declined, the set can still be read
    EXPECT_TRUE(archive->ReadHeader(entry).Ok());
}

TEST(Archive, RefusesAVolumeWithTheWrongNumber) {
    MemoryVolumeOpener volumes;
    AddSplitSet(volumes);
    Result error;
    auto c01 = volumes.Open("set.c01", error);
    // Copies the last volume's bytes and stores them under c00's name, replacing the real middle
    // volume.
    std::vector<uint8_t> bytes(static_cast<size_t>(c01->Size()));
    c01->ReadAt(0, bytes);
    volumes.Add("set.c00", bytes); // volume 2 where volume 1 belongs
    auto archive = OpenMemory(volumes, "set.ace");
    auto all = ExtractAll(*archive);
    ASSERT_GE(all.size(), 2u);
    // A volume whose number does not fit is reported like a missing one.
    EXPECT_EQ(all[1].result.code, ErrorCode::MissingVolume);
}

TEST(Archive, SolidEntriesCopyFromEarlierStoredEntries) {
    // The LZ77 sample's stream needs no history; decode it after a stored entry in a solid
    // archive, then skip in between: the window must still be right for the CRC to match.
    const auto lz = Hex(Lz77Sample);
    FileBlock lzEntry;
    lzEntry.name = "b.txt";
    // The packed stream is the sample's bytes from offset 71 on.
    lzEntry.packed.assign(lz.begin() + 71, lz.end());
    // 26 = 24 bytes of "abc" repeated eight times plus "\r\n".
    lzEntry.originalSize = 26;
    // The same CRC and method as in the sample's own header, since the stream is unchanged.
    lzEntry.crc32 = 0xEBE5C6D6;
    lzEntry.method = 1;
    lzEntry.flags = 0x0001 | SolidEntry;
    FileBlock first = StoredFile("a.txt", "some stored text");
    first.flags |= SolidEntry;
    ArchiveBuilder builder(Solid);
    builder.Add(first).Add(lzEntry);
    MemoryVolumeOpener volumes;
    volumes.Add("s.ace", builder.Bytes());
    auto archive = OpenMemory(volumes, "s.ace");
    EXPECT_TRUE(archive->Info().IsSolid());
    EntryInfo entry;
    ASSERT_TRUE(archive->ReadHeader(entry).Ok());
    ASSERT_TRUE(archive->ReadHeader(entry).Ok()); // skips a.txt by decoding it
    Collector sink;
    EXPECT_TRUE(archive->Extract(&sink).Ok());
    EXPECT_EQ(std::string(sink.bytes.begin(), sink.bytes.end()), "abcabcabcabcabcabcabcabc\r\n");

    // Passing over the stored entry without decoding makes the later one undecodable.
    archive = OpenMemory(volumes, "s.ace");
    ASSERT_TRUE(archive->ReadHeader(entry).Ok());
    // PassOver moves past a.txt without decoding it, so its bytes never reach the window.
    ASSERT_TRUE(archive->Skip(SkipMode::PassOver).Ok());
    ASSERT_TRUE(archive->ReadHeader(entry).Ok());
    EXPECT_FALSE(archive->Test().Ok());
}

TEST(Archive, ReportsEncryptedEntriesAndWhatFollowsThemInASolidArchive) {
    FileBlock secret = StoredFile("secret.txt", "xxxxxxxx");
    // The first entry is both encrypted and part of the solid stream.
    secret.flags |= EncryptedFlag | SolidEntry;
    FileBlock after = StoredFile("after.txt", "plain");
    after.flags |= SolidEntry;
    MemoryVolumeOpener volumes;
    volumes.Add("e.ace", ArchiveBuilder(Solid).Add(secret).Add(after).Bytes());
    // A non-solid archive: no Solid main flag, and after.txt is built fresh without SolidEntry.
    volumes.Add("n.ace", ArchiveBuilder().Add(secret).Add(StoredFile("after.txt", "plain")).Bytes());
    auto solid = ExtractAll(*OpenMemory(volumes, "e.ace"));
    ASSERT_EQ(solid.size(), 2u);
    EXPECT_EQ(solid[0].result.code, ErrorCode::Encrypted);
    EXPECT_EQ(solid[0].content, "");
    // In the solid archive, the entry after the encrypted one also reports Encrypted. In the
    // non-solid archive below, it extracts.
    EXPECT_EQ(solid[1].result.code, ErrorCode::Encrypted);
    auto nonSolid = ExtractAll(*OpenMemory(volumes, "n.ace"));
    ASSERT_EQ(nonSolid.size(), 2u);
    EXPECT_EQ(nonSolid[0].result.code, ErrorCode::Encrypted);
    EXPECT_TRUE(nonSolid[1].result.Ok());
}

TEST(Archive, PassesOverCommentsRecoveryRecordsAndUnknownBlocks) {
    // Main header with an AV string and a comment, an entry with a comment and NT security
    // data, a recovery record and an unknown block type with a data area.
    std::vector<uint8_t> main{0};
    ArchiveBuilder::Put(main, 0x1000 | 0x0002 | 0x2000, 2);
    for (char c : std::string_view("**ACE**")) main.push_back(static_cast<uint8_t>(c));
    main.insert(main.end(), {10, 20, 2, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 3, 'A', 'V', '!'});
    // A comment size of 4, matching the four bytes that follow and the commentSize checked below.
    ArchiveBuilder::Put(main, 4, 2);
    main.insert(main.end(), {9, 9, 9, 9, 0xEE}); // a packed comment, then a reserved byte
    // Type 1 is the file block whose content is "data".
    std::vector<uint8_t> file{1};
    const std::string content = "data";
    ArchiveBuilder::Put(file, 0x0001 | 0x0002 | 0x0400, 2);
    ArchiveBuilder::Put(file, content.size(), 4);
    ArchiveBuilder::Put(file, content.size(), 4);
    ArchiveBuilder::Put(file, 0, 4);
    ArchiveBuilder::Put(file, 0x20, 4);
    // The CRC the reader checks after extracting the four content bytes.
    ArchiveBuilder::Put(file, Crc32::Of(Bytes(content)), 4);
    file.insert(file.end(), {0, 3, 10, 0, 0, 0, 5, 0, 'c', '.', 't', 'x', 't', 2, 0, 7, 7, 3, 0, 1, 2, 3});
    // Type 2 declares 6 data bytes; the six 0xAA bytes appended after it are what the reader must
    // skip.
    std::vector<uint8_t> recovery{2};
    ArchiveBuilder::Put(recovery, 0x0001, 2);
    ArchiveBuilder::Put(recovery, 6, 4);
    // An unknown type 9 that declares 2 data bytes, matched by the two 0xBB bytes below.
    std::vector<uint8_t> unknown{9};
    ArchiveBuilder::Put(unknown, 0x0001, 2);
    ArchiveBuilder::Put(unknown, 2, 4);

    MemoryVolumeOpener volumes;
    std::vector<uint8_t> out;
    // Frames a header the way every block in this format appears here: a 2-byte check value, a
    // 2-byte header size, then the header itself.
    auto block = [&](const std::vector<uint8_t>& header) {
        ArchiveBuilder::Put(out, Crc32::HeaderCheck(header), 2);
        ArchiveBuilder::Put(out, header.size(), 2);
        out.insert(out.end(), header.begin(), header.end());
    };
    block(main);
    block(file);
    // File data follows its header directly, before the next block.
    out.insert(out.end(), content.begin(), content.end());
    block(recovery);
    out.insert(out.end(), 6, 0xAA);
    block(unknown);
    out.insert(out.end(), 2, 0xBB);
    volumes.Add("c.ace", out);
    auto archive = OpenMemory(volumes, "c.ace");
    EXPECT_EQ(archive->Info().main.avString, "AV!");
    EXPECT_EQ(archive->Info().main.commentSize, 4u);
    EXPECT_EQ(archive->Info().main.comment, (std::vector<uint8_t>{9, 9, 9, 9}));
    auto entries = ExtractAll(*archive);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, "c.txt");
    EXPECT_TRUE(entries[0].result.Ok()) << entries[0].result.message;
    EXPECT_EQ(entries[0].content, "data");
}

TEST(Archive, RejectsDamagedHeaders) {
    const auto good = Hex(StoredSample);
    struct Case {
        const char* what;
        size_t offset;
        uint8_t value;
        ErrorCode expected;
    };
    const Case cases[] = {
        {"file header check value", 31, 0x00, ErrorCode::DamagedHeader},
        {"main header check value", 0, 0x00, ErrorCode::DamagedHeader},
        {"64-bit flag on a 32-bit header", 36, 0x05, ErrorCode::DamagedHeader},
        {"name length past the header", 64, 0x40, ErrorCode::DamagedHeader},
        {"packed size past the volume", 38, 0x0E, ErrorCode::DamagedHeader},
        {"stored data changed", 75, 'X', ErrorCode::CrcError},
    };
    for (const Case& testCase : cases) {
        auto bytes = good;
        bytes[testCase.offset] = testCase.value;
        // Keep the check value right where the test is about a field, not the check itself.
        const bool fixCheck = testCase.offset != 0 && testCase.offset != 31 && testCase.offset < 71;
        if (fixCheck) {
            const std::span<const uint8_t> header(bytes.data() + 35, 36);
            const uint16_t check = Crc32::HeaderCheck(header);
            // The check value is stored low byte first.
            bytes[31] = static_cast<uint8_t>(check);
            bytes[32] = static_cast<uint8_t>(check >> 8);
        }
        MemoryVolumeOpener volumes;
        volumes.Add("d.ace", bytes);
        std::unique_ptr<Archive> archive;
        Result result = Archive::Open("d.ace", archive, nullptr, &volumes);
        // Some damage is refused by Open, the rest only while reading. In the second case, the
        // last row's result is the one compared.
        if (result.Ok()) {
            auto all = ExtractAll(*archive);
            ASSERT_FALSE(all.empty());
            result = all.back().result;
        }
        EXPECT_EQ(result.code, testCase.expected) << testCase.what << ": " << result.message;
        // Only a damaged header ends the archive; a CRC error leaves the rest of it readable.
        EXPECT_EQ(result.EndsArchive(), testCase.expected == ErrorCode::DamagedHeader) << testCase.what;
        // Header and CRC failures carry no offset into packed data.
        EXPECT_FALSE(result.packedOffset) << testCase.what;
    }
}

TEST(Archive, DamagedPackedDataEndsTheEntryAndSaysWhere) {
    const auto good = Hex(Lz77Sample);
    constexpr size_t PackedStart = 71;
    // The entry's packed bytes run from offset 71 to the end of the archive.
    const size_t packedSize = good.size() - PackedStart;
    struct Case {
        const char* what;
        size_t from; // packed bytes from here on are overwritten (0x00: cut off)
        uint8_t value;
        size_t reportedFrom; // the failure is found no earlier than this
    };
    const Case cases[] = {
        {"code lengths", 0, 0xFF, 0},
        {"symbols", 12, 0xFF, 12},
        {"stream cut short", 8, 0x00, 4}, // within the last word
    };
    for (const Case& testCase : cases) {
        auto bytes = good;
        if (testCase.value == 0x00) {
            // Drop the tail of the packed data and shrink its size to match.
            bytes.resize(PackedStart + testCase.from);
            // Only the low byte of the size is written, which is enough because the sample's
            // packed size fits in one byte.
            bytes[38] = static_cast<uint8_t>(testCase.from);
            const std::span<const uint8_t> header(bytes.data() + 35, 36);
            const uint16_t check = Crc32::HeaderCheck(header);
            bytes[31] = static_cast<uint8_t>(check);
            bytes[32] = static_cast<uint8_t>(check >> 8);
        } else {
            // Overwrites every packed byte from the chosen position to the end.
            std::fill(bytes.begin() + static_cast<ptrdiff_t>(PackedStart + testCase.from), bytes.end(),
                      testCase.value);
        }
        MemoryVolumeOpener volumes;
        volumes.Add("d.ace", bytes);
        auto archive = OpenMemory(volumes, "d.ace");
        auto all = ExtractAll(*archive);
        ASSERT_EQ(all.size(), 1u) << testCase.what;
        const Result& result = all[0].result;
        EXPECT_EQ(result.code, ErrorCode::DamagedData) << testCase.what << ": " << result.message;
        EXPECT_FALSE(result.EndsArchive()) << testCase.what;
        ASSERT_TRUE(result.packedOffset) << testCase.what;
        // The reported offset lies between where the damage starts and the end of the packed data.
        EXPECT_GE(*result.packedOffset, testCase.reportedFrom) << testCase.what;
        EXPECT_LE(*result.packedOffset, packedSize) << testCase.what;
        EntryInfo entry;
        // After damaged data, the reader still moves on and reaches the end of the archive
        // normally.
        EXPECT_EQ(archive->ReadHeader(entry).code, ErrorCode::EndOfArchive) << testCase.what;
    }
}

} // namespace
