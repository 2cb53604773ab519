// Installs of multi-volume sets made by a real ACE archiver, through the real engine.
// Needs the shared corpus beside the checkout; skipped with a message when it is absent.
#include "TestWindow.h"
#include "core/ExtractionDriver.h"
#include "engine/StagedEngine.h"
#include "engine/TestArchives.h"

#include "ace/Sha256.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The corpus lives in the shared directory beside the checkout, set at build time.
const std::string Corpus = std::string(KUV_SHARED_DIR) + "/ace-corpus/";

struct Member {
    std::string name;
    std::string sha256;
};

// The manifest's files of one archive ('-' marks directories, which have no digest).
std::vector<Member> ManifestFiles(const std::string& archive) {
    std::vector<Member> members;
    std::ifstream manifest(Corpus + "MANIFEST.tsv");
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream fields(line);
        std::string path, member, size, digest;
        std::getline(fields, path, '\t');
        std::getline(fields, member, '\t');
        std::getline(fields, size, '\t');
        std::getline(fields, digest, '\t');
        if (path == archive && digest != "-") members.push_back({member, digest});
    }
    return members;
}

// Hashes the whole file's content with SHA-256, as a lowercase-or-not hex string that must equal
// the manifest's digest text.
std::string FileSha256(const std::string& path) {
    std::string bytes = testarchives::ReadText(path);
    kuv::ace::testing::Sha256 sha;
    sha.Update(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    return sha.Hex();
}

class CorpusInstallTest : public testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp skips the test body, so a checkout without the corpus still passes.
        if (!fs::exists(Corpus + "MANIFEST.tsv")) GTEST_SKIP() << "shared ACE corpus not found at " << Corpus << "; skipped";
    }
    StagedEngine engine;
    ScratchDirectory work;
    TestWindow window;
    core::CancelRequest cancel;
    // Members are built in declaration order, so engine, window and cancel already exist when the
    // driver takes them.
    core::ExtractionDriver driver{engine.Api(), window, cancel};
    const std::string destination = work.Slashed() + "Release";
};

TEST_F(CorpusInstallTest, InstallsARealThreeVolumeSet) {
    const std::string archive = "multivolume/v10/multivolume.ace";
    std::vector<Member> members = ManifestFiles(archive);
    ASSERT_GT(members.size(), 10u);
    driver.Install(Corpus + "multivolume/v10/multivolume.ace", destination, "3");
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_EQ(window.messages[0].caption, "Extraction successful");
    // One progress step per volume: 100/3 rounds to 33 and 200/3 rounds to 67, ending at 100.
    EXPECT_EQ(window.totalProgress, (std::vector<int>{33, 67, 100}));
    for (const Member& member : members)
        EXPECT_EQ(FileSha256(destination + "/" + member.name), member.sha256) << member.name;
}

// With the second volume missing, the driver reports the missing file by its full path, then
// reports Cancelled, and goes back to the start page once, with no success message.
TEST_F(CorpusInstallTest, ARealSetWithoutItsLastVolumeNeverSucceeds) {
    const std::string kit = Corpus + "missing-volume/v10-without-c01/";
    driver.Install(kit + "multivolume.ace", destination, "3");
    ASSERT_EQ(window.messages.size(), 2u);
    EXPECT_EQ(window.messages[0].text, "Can't find file " + kit + "multivolume.c01.\rProcess stopped...");
    EXPECT_EQ(window.messages[1].text, "Cancelled");
    EXPECT_EQ(window.returnsToStart, 1);
}

} // namespace
