// acetool as a user runs it: exit codes and one-line messages for each kind of failure, and the
// sample archive extracted.
#include "../ace/ArchiveBuilder.h"
#include "../ace/EncryptedEntry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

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
    EXPECT_NE(list.output.find("2280         2280 100.0% stored  B33FDD6E docs\\notes.txt"),
              std::string::npos)
        << list.output;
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
        {"t -p wrong " + (dir_ / "secret.ace").string(), 9,
         "s.txt: wrong password or damaged encrypted entry"},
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

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(AcetoolCommand, TakesThePasswordFromEachOptionAndLeavesNoFileWhenItIsWrong) {
    const std::string password = "Opal-7 tide";
    WriteFile(dir_ / "secret.ace", ArchiveBuilder()
                                       .Add(EncryptedStoredFile("s.txt", "the hidden text", password))
                                       .Add(StoredFile("plain.txt", "open"))
                                       .bytes());
    const std::string archive = (dir_ / "secret.ace").string();
    std::ofstream(dir_ / "right.txt") << password << "\n";
    std::ofstream(dir_ / "wrong.txt") << "Opal-7 tidE\r\n";
    const struct {
        std::string options;
        int exitCode;
    } cases[] = {
        {"--password '" + password + "'", 0},
        {"'--password=" + password + "'", 0},
        {"-p '" + password + "'", 0},
        {"--password-file " + (dir_ / "right.txt").string(), 0},
        {"--password-file " + (dir_ / "wrong.txt").string(), 9},
        {"-p 'Opal-7 tid'", 9},
    };
    int run = 0;
    for (const auto& c : cases) {
        for (const std::string command : {"t", "x"}) {
            const fs::path out = dir_ / ("out" + std::to_string(run++));
            // Options may come before or after the archive.
            const std::string arguments = command == "t"
                                              ? "t " + c.options + " " + archive
                                              : "x " + archive + " " + out.string() + " " + c.options;
            const ToolRun result = RunAcetool(arguments);
            EXPECT_EQ(result.exitCode, c.exitCode) << arguments << "\n" << result.output;
            EXPECT_EQ(result.output.find("Opal"), std::string::npos)
                << "the password shows: " << result.output;
            if (c.exitCode == 9) {
                EXPECT_NE(result.output.find("acetool: s.txt: wrong password or damaged encrypted entry"),
                          std::string::npos)
                    << result.output;
            }
            if (command != "x") continue;
            // The other entry extracts either way; the encrypted one only when right, never in part.
            EXPECT_EQ(ReadText(out / "plain.txt"), "open") << arguments;
            if (c.exitCode == 0) {
                EXPECT_EQ(ReadText(out / "s.txt"), "the hidden text") << arguments;
            } else {
                EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1)
                    << arguments;
            }
        }
    }
    EXPECT_EQ(RunAcetool("t " + archive + " --password").exitCode, 2);
    EXPECT_EQ(RunAcetool("t " + archive + " --password-file " + (dir_ / "absent").string()).exitCode, 3);
}

// Runs acetool on a pseudo-terminal, answering `answer` to a password prompt when one comes.
ToolRun RunOnTerminal(const std::vector<std::string>& arguments, const std::string& answer) {
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        std::vector<char*> argv{const_cast<char*>(AcetoolPath.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ToolRun run{-1, ""};
    bool answered = false;
    // The wait only guards against a hang; the run takes a fraction of it.
    pollfd wait{terminal, POLLIN, 0};
    while (::poll(&wait, 1, 60000) > 0) {
        char buffer[1024];
        const ssize_t count = ::read(terminal, buffer, sizeof buffer);
        if (count <= 0) break; // EIO once the program has ended
        run.output.append(buffer, static_cast<size_t>(count));
        if (!answered && run.output.find("password for ") != std::string::npos) {
            const std::string line = answer + "\n";
            EXPECT_EQ(::write(terminal, line.data(), line.size()), static_cast<ssize_t>(line.size()));
            answered = true;
        }
    }
    ::close(terminal);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST_F(AcetoolCommand, AsksForAMissingPasswordOnATerminalWithoutEcho) {
    WriteFile(dir_ / "secret.ace",
              ArchiveBuilder().Add(EncryptedStoredFile("s.txt", "hidden", "Quartz9")).bytes());
    const ToolRun asked =
        RunOnTerminal({"x", (dir_ / "secret.ace").string(), (dir_ / "out").string()}, "Quartz9");
    EXPECT_EQ(asked.exitCode, 0) << asked.output;
    EXPECT_NE(asked.output.find("password for "), std::string::npos) << asked.output;
    EXPECT_EQ(asked.output.find("Quartz9"), std::string::npos) << "the answer was echoed: " << asked.output;
    EXPECT_EQ(ReadText(dir_ / "out" / "s.txt"), "hidden");

    const ToolRun wrong = RunOnTerminal({"t", (dir_ / "secret.ace").string()}, "quartz9");
    EXPECT_EQ(wrong.exitCode, 9) << wrong.output;

    // Nothing is asked for an archive without encrypted entries, nor when a password was given.
    const ToolRun plain = RunOnTerminal({"t", Sample.string()}, "unused");
    EXPECT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_EQ(plain.output.find("password"), std::string::npos) << plain.output;
    const ToolRun given = RunOnTerminal({"t", "-p", "Quartz9", (dir_ / "secret.ace").string()}, "unused");
    EXPECT_EQ(given.exitCode, 0) << given.output;
    EXPECT_EQ(given.output.find("password for"), std::string::npos) << given.output;
}

} // namespace
