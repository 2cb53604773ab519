// The checks before the first byte, on real multi-volume releases made by our writer: every volume
// there with the size its headers imply, and the space the entries need.
#include "core/ReleaseCheck.h"
#include "support/ScratchDirectory.h"

#include "ace-write/ArchiveWriter.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <cstdio>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;
using core::ReleaseScan;

// first is the .ace volume, and Volume(i) names the later ones kv.c00, kv.c01 and so on.
class ReleaseCheckTest : public testing::Test {
public:
    ScratchDirectory work;
    std::string first = work.Slashed() + "kv.ace";

    // files entries of size 1000 × (i + 1) over volumes volumes; entries split across volumes.
    void WriteRelease(int files, unsigned volumes) {
        kuv::ace::WriterOptions options;
        options.volumeCount = volumes;
        kuv::ace::ArchiveWriter writer(first, options);
        for (int i = 0; i < files; ++i) {
            // Entry i is 1000·(i+1) bytes, so 12 entries total 1000·78 = 78,000 bytes. The byte
            // pattern depends only on b and i, so every write gives the same contents.
            std::vector<std::uint8_t> bytes(1000 * static_cast<std::size_t>(i + 1));
            for (std::size_t b = 0; b < bytes.size(); ++b) bytes[b] = static_cast<std::uint8_t>(b * 7 + i);
            ASSERT_TRUE(writer.AddBytes("data\\file" + std::to_string(i) + ".bin", bytes).Ok());
        }
        ASSERT_TRUE(writer.Finish().Ok());
        ASSERT_EQ(writer.VolumePaths().size(), volumes);
    }
    std::string Volume(int index) const {
        char name[16];
        // Two digits counting from zero: index 4 gives kv.c04, which is the sixth volume counting
        // kv.ace.
        std::snprintf(name, sizeof name, "kv.c%02d", index);
        return work.Slashed() + name;
    }
};

TEST_F(ReleaseCheckTest, ACompleteReleaseListsEveryEntryAndVolume) {
    // 20 volumes of about 3,900 bytes: the last entries cross three or four of them each.
    WriteRelease(12, 20);
    const ReleaseScan scan = core::ScanRelease(first);
    ASSERT_EQ(scan.finding, ReleaseScan::Finding::Complete) << scan.detail;
    ASSERT_EQ(scan.entries.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(scan.entries[i].name, "data\\file" + std::to_string(i) + ".bin");
        EXPECT_EQ(scan.entries[i].size, 1000u * (i + 1));
    }
    // 20 volumes are kv.ace followed by kv.c00 to kv.c18, so scan volume i+1 is Volume(i).
    ASSERT_EQ(scan.volumes.size(), 20u);
    EXPECT_EQ(scan.volumes.front(), first);
    for (int i = 0; i < 19; ++i) EXPECT_EQ(scan.volumes[i + 1], Volume(i));
    EXPECT_EQ(core::RefusalText(scan), std::nullopt);
    // 78,000 bytes of data plus a directory block's margin for each of the 12 entries.
    EXPECT_EQ(core::SpaceNeeded(scan.entries), 78000u + 12u * 4096u);
}

TEST_F(ReleaseCheckTest, AMissingOrShortVolumeIsNamedAndRefusedWithTheEnginesMessage) {
    struct Case {
        const char* what;
        std::function<void(ReleaseCheckTest&)> damage;
        ReleaseScan::Finding finding;
        int volume; // -1: the first
        std::function<std::string(const std::string&)> refusal;
    };
    // With 10 volumes the set is kv.ace and kv.c00 to kv.c08, so c08 is the last one. A missing
    // volume gets the engine's "Can't find file" text, while a short volume is refused as a CRC
    // error.
    const std::vector<Case> cases = {
        {"a later volume missing", [](ReleaseCheckTest& t) { fs::remove(t.Volume(4)); },
         ReleaseScan::Finding::MissingVolume, 4,
         [](const std::string& volume) { return "Can't find file " + volume + ".\rProcess stopped..."; }},
        {"the last volume missing", [](ReleaseCheckTest& t) { fs::remove(t.Volume(8)); },
         ReleaseScan::Finding::MissingVolume, 8,
         [](const std::string& volume) { return "Can't find file " + volume + ".\rProcess stopped..."; }},
        {"a volume cut to half its size",
         [](ReleaseCheckTest& t) { fs::resize_file(t.Volume(3), fs::file_size(t.Volume(3)) / 2); },
         ReleaseScan::Finding::DamagedVolume, 3, [](const std::string&) { return std::string("CRC error"); }},
        {"a volume one byte short",
         [](ReleaseCheckTest& t) { fs::resize_file(t.Volume(6), fs::file_size(t.Volume(6)) - 1); },
         ReleaseScan::Finding::DamagedVolume, 6, [](const std::string&) { return std::string("CRC error"); }},
        {"the first volume short",
         [](ReleaseCheckTest& t) { fs::resize_file(t.first, fs::file_size(t.first) - 1); },
         ReleaseScan::Finding::DamagedVolume, -1, [](const std::string&) { return std::string("CRC error"); }},
    };
    for (const Case& c : cases) {
        // Each case writes a whole release again, so damage from one case does not reach the next.
        WriteRelease(12, 10);
        c.damage(*this);
        const std::string volume = c.volume < 0 ? first : Volume(c.volume);
        const ReleaseScan scan = core::ScanRelease(first);
        EXPECT_EQ(scan.finding, c.finding) << c.what;
        EXPECT_EQ(scan.volume, volume) << c.what;
        // The detail text must contain the offending volume's path.
        EXPECT_NE(scan.detail.find(volume), std::string::npos) << c.what << ": " << scan.detail;
        EXPECT_EQ(core::RefusalText(scan), c.refusal(volume)) << c.what;
        // Removes kv.c00 to kv.c08 so the next case does not start with volumes left over from
        // this one.
        for (int i = 0; i < 9; ++i) fs::remove(Volume(i));
    }
}

TEST_F(ReleaseCheckTest, AFirstVolumeThatDoesNotOpenIsLeftToTheEngine) {
    // No kv.ace exists yet, so the scan is Unreadable with no refusal text, which leaves the
    // engine to report the missing file itself.
    ReleaseScan scan = core::ScanRelease(first);
    EXPECT_EQ(scan.finding, ReleaseScan::Finding::Unreadable);
    EXPECT_EQ(core::RefusalText(scan), std::nullopt);
    // A file that exists but holds no archive is also Unreadable.
    std::ofstream(first) << "no archive here";
    scan = core::ScanRelease(first);
    EXPECT_EQ(scan.finding, ReleaseScan::Finding::Unreadable);
}

TEST(NotEnoughSpaceText, RoundsWhatIsNeededUpAndWhatIsFreeDown) {
    const std::uint64_t mb = 1024 * 1024;
    // 30 MB plus 1 byte rounds up to 31 MB needed; 6 MB minus 1 byte rounds down to 5 MB free.
    EXPECT_EQ(core::NotEnoughSpaceText("/mnt/small", 30 * mb + 1, 6 * mb - 1),
              "Not enough free disk space in /mnt/small: 31 MB needed, 5 MB free.");
    // A single byte needed still shows as 1 MB, and the path appears exactly as given.
    EXPECT_EQ(core::NotEnoughSpaceText("D:\\Games", 1, 0), "Not enough free disk space in D:\\Games: 1 MB needed, 0 MB free.");
}

} // namespace
