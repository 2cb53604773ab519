// Solid and multi-volume archives of blocked entries, written by ArchiveWriter and read back by
// Archive: the window carries across stored and blocked entries and across volumes.
#include "ace/BlockedContent.h"

#include "ace-write/ArchiveWriter.h"
#include "ace/Archive.h"
#include "support/BlockedStreamCheck.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

namespace kuv::ace {
namespace {

using namespace testing;
namespace fs = std::filesystem;

struct Collect : DataSink {
    ByteVector bytes;
    void Write(std::span<const uint8_t> data) override { bytes.insert(bytes.end(), data.begin(), data.end()); }
};

TEST(BlockedArchive, SolidMultiVolumeArchiveReadsBack) {
    const fs::path dir = fs::temp_directory_path() / ("kuv-blocked-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const ByteVector text = Text(50000);
    // The later text repeats the earlier one: only the solid window makes that cheap.
    std::map<std::string, ByteVector> files = {
        {"a/readme.txt", text},           {"a/sound.wav", PcmWave(16, 2, 30000)}, {"b/kept.bin", Text(3000)},
        {"b/picture.ppm", Picture(160, 120)}, {"c/code.bin", OwnCode(120000)},   {"c/again.txt", text},
    };
    WriterOptions options;
    options.solid = true;
    options.blocked = true;
    options.volumeCount = 3;
    options.store = [](const std::string& name) { return name == "b\\kept.bin"; };
    ArchiveWriter writer((dir / "set.ace").string(), options);
    for (const auto& [name, bytes] : files) ASSERT_TRUE(writer.AddBytes(name, bytes).Ok()) << name;
    ASSERT_TRUE(writer.Finish().Ok());
    ASSERT_EQ(writer.VolumePaths().size(), 3u);
    const BlockedArchiveReport structure = CheckBlockedArchive((dir / "set.ace").string());
    for (const std::string& fault : structure.faults) ADD_FAILURE() << fault;
    EXPECT_EQ(structure.blockedEntries, 5u); // all but the stored one

    std::unique_ptr<Archive> archive;
    ASSERT_TRUE(Archive::Open((dir / "set.ace").string(), archive).Ok());
    EntryInfo entry;
    std::map<std::string, uint8_t> methods;
    size_t read = 0;
    while (archive->ReadHeader(entry).Ok()) {
        Collect sink;
        const Result extracted = archive->Extract(&sink);
        std::string name = entry.name;
        std::replace(name.begin(), name.end(), '\\', '/');
        ASSERT_TRUE(extracted.Ok()) << name << ": " << extracted.message;
        EXPECT_TRUE(sink.bytes == files.at(name)) << name;
        methods[name] = entry.method;
        ++read;
    }
    EXPECT_EQ(read, files.size());
    EXPECT_EQ(methods["b/kept.bin"], 0);
    EXPECT_EQ(methods["a/sound.wav"], 2);
    EXPECT_EQ(methods["c/code.bin"], 2);
    archive.reset(); // it holds its last volume open, and Windows removes no open file
    fs::remove_all(dir);
}

} // namespace
} // namespace kuv::ace
