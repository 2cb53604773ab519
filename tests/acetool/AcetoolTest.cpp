// acetool as a user runs it: exit codes and one-line messages for each kind of failure, and the
// sample archive extracted.
#include "../ace/ArchiveBuilder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

using namespace kuv::ace::testing;
namespace fs = std::filesystem;

namespace {

const fs::path AcetoolPath = fs::path(KUV_BINARY_DIR) / "tools" / "acetool" / "acetool";
const fs::path Sample = fs::path(KUV_SOURCE_DIR) / "tests" / "fixtures" / "sample.ace";

struct ToolRun {
    int exitCode;
    std::string output; // stdout and stderr together
};

ToolRun RunAcetool(const std::string& arguments) {
    const std::string command = AcetoolPath.string() + " " + arguments + " 2>&1 </dev/null";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ToolRun run{-1, ""};
    char buffer[4096];
    while (size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, count);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class AcetoolCommand : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "acetool-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

TEST_F(AcetoolCommand, ExtractsTheSampleSetAndPrintsOnlyResults) {
    const ToolRun run = RunAcetool("x " + Sample.string() + " " + (dir_ / "out").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("extracted docs/notes.txt"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\r'), std::string::npos) << "no progress bar when not on a terminal";
    EXPECT_EQ(fs::file_size(dir_ / "out" / "docs" / "notes.txt"), 2280u);
    EXPECT_EQ(fs::file_size(dir_ / "out" / "abc.txt"), 26u);

    const ToolRun list = RunAcetool("l " + Sample.string());
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_NE(list.output.find("2280         2280 100.0% stored  B33FDD6E docs\\notes.txt"), std::string::npos) << list.output;
}

TEST_F(AcetoolCommand, GivesEachKindOfFailureItsOwnExitCodeAndOneLine) {
    WriteFile(dir_ / "text.ace", Bytes("just some text, long enough to be searched"));
    FileBlock damaged = StoredFile("d.txt", "content");
    damaged.crc32 ^= 0x100;
    WriteFile(dir_ / "damaged.ace", ArchiveBuilder().Add(damaged).bytes());
    FileBlock secret = StoredFile("s.txt", "xxxxxxxx");
    secret.flags |= 0x4000;
    WriteFile(dir_ / "secret.ace", ArchiveBuilder().Add(secret).bytes());
    fs::copy_file(Sample, dir_ / "alone.ace"); // its second volume is not beside it
    WriteFile(dir_ / "blocker", Bytes("a file where a directory should go"));

    const struct {
        std::string arguments;
        int exitCode;
        std::string message;
    } cases[] = {
        {"", 2, "usage: acetool"},
        {"z " + Sample.string(), 2, "usage: acetool"},
        {"l " + (dir_ / "absent.ace").string(), 3, "not found"},
        {"t " + (dir_ / "text.ace").string(), 4, "not an ACE archive"},
        {"t " + (dir_ / "damaged.ace").string(), 5, "d.txt: CRC error"},
        {"t " + (dir_ / "alone.ace").string(), 6, "missing volume"},
        {"t " + (dir_ / "secret.ace").string(), 7, "s.txt is encrypted"},
        {"x " + Sample.string() + " " + (dir_ / "blocker" / "out").string(), 8, "cannot create"},
    };
    for (const auto& testCase : cases) {
        const ToolRun run = RunAcetool(testCase.arguments);
        EXPECT_EQ(run.exitCode, testCase.exitCode) << testCase.arguments << "\n" << run.output;
        const size_t at = run.output.find(testCase.message);
        ASSERT_NE(at, std::string::npos) << testCase.arguments << "\n" << run.output;
        // The message is one line of its own, saying who speaks.
        const size_t lineStart = run.output.rfind('\n', at);
        const std::string line = run.output.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
        EXPECT_TRUE(line.rfind("acetool: ", 0) == 0 || line.rfind("usage: ", 0) == 0) << line;
    }
}

} // namespace
