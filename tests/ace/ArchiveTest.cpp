// The archive reader over archives built in memory: layout, flags, volumes, solid state, errors.
#include "ArchiveBuilder.h"

#include "ace/Archive.h"

#include <gtest/gtest.h>

using namespace kuv::ace;
using namespace kuv::ace::testing;

namespace {

// Collects every entry's bytes through the sink.
struct Collector : DataSink {
    std::vector<uint8_t> bytes;
    void Write(std::span<const uint8_t> chunk) override { bytes.insert(bytes.end(), chunk.begin(), chunk.end()); }
};

struct Extracted {
    std::string name;
    Result result;
    std::string content;
};

std::vector<Extracted> ExtractAll(Archive& archive) {
    std::vector<Extracted> all;
    EntryInfo entry;
    while (true) {
        const Result header = archive.ReadHeader(entry);
        if (header.code == ErrorCode::EndOfArchive) break;
        if (!header.ok()) {
            all.push_back({"<header>", header, ""});
            break;
        }
        Collector sink;
        const Result result = archive.Extract(&sink);
        all.push_back({entry.name, result, std::string(sink.bytes.begin(), sink.bytes.end())});
    }
    return all;
}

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

const char* const StoredSample = R"(ab eb 1b 00 00 00 00 2a 2a 41 43 45 2a 2a 0a 14
02 00 fd 48 5c 4a 00 00 00 00 00 00 00 00 00 92
fb 24 00 01 01 00 0d 00 00 00 0d 00 00 00 fd 48
5c 4a 20 00 00 00 e5 3b 19 c7 00 03 0a 00 00 00
05 00 61 2e 74 78 74 68 65 6c 6c 6f 20 77 6f 72
6c 64 0d 0a)";

const char* const Lz77Sample = R"(ab eb 1b 00 00 00 00 2a 2a 41 43 45 2a 2a 0a 14
02 00 fd 48 5c 4a 00 00 00 00 00 00 00 00 00 8f
c9 24 00 01 01 00 1c 00 00 00 1a 00 00 00 fd 48
5c 4a 20 00 00 00 d6 c6 e5 eb 01 03 0a 00 00 00
05 00 62 2e 74 78 74 89 b6 09 83 bd f7 ec ad ef
3d bd e2 97 f7 de 7b 27 81 c0 04 17 bc 01 40 00
00 00 50)";

std::unique_ptr<Archive> OpenMemory(MemoryVolumeOpener& volumes, const std::string& path = "a.ace",
                                    ArchiveEvents* events = nullptr) {
    std::unique_ptr<Archive> archive;
    const Result result = Archive::Open(path, archive, events, &volumes);
    EXPECT_TRUE(result.ok()) << result.message;
    return archive;
}

TEST(Archive, ReadsTheSampleArchives) {
    MemoryVolumeOpener volumes;
    volumes.Add("a.ace", Hex(StoredSample));
    auto archive = OpenMemory(volumes);
    auto all = ExtractAll(*archive);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].name, "a.txt");
    EXPECT_TRUE(all[0].result.ok()) << all[0].result.message;
    EXPECT_EQ(all[0].content, "hello world\r\n");
    EXPECT_EQ(archive->entry().dosTime, 0x4A5C48FDu);

    volumes.Add("b.ace", Hex(Lz77Sample));
    archive = OpenMemory(volumes, "b.ace");
    all = ExtractAll(*archive);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_TRUE(all[0].result.ok()) << all[0].result.message;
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
    EXPECT_EQ(reader->info().archiveOffset, 5007u);
    auto all = ExtractAll(*reader);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].content, "hello world\r\n");
}

} // namespace
