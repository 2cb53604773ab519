// acetool as a user runs it: exit codes and one-line messages for each kind of failure, the
// sample archive extracted, the help and the manual page against each other, and the detailed
// and JSON listings.
#include "../ace/ArchiveBuilder.h"
#include "../ace/EncryptedEntry.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <pty.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace kuv::ace::testing;
namespace fs = std::filesystem;

namespace {

// The binary comes from the build tree and the sample from the source tree; the sample's later
// volume lies beside it in the fixtures directory.
const fs::path AcetoolPath = fs::path(KUV_BINARY_DIR) / "tools" / "acetool" / "acetool";
const fs::path Sample = fs::path(KUV_SOURCE_DIR) / "tests" / "fixtures" / "sample.ace";

struct ToolRun {
    int exitCode;
    std::string output; // stdout and stderr together
};

// Output is read to EOF before pclose, so the status is collected only once all output is drained;
// an abnormal end such as a signal gives exit code -1.
ToolRun RunCommand(const std::string& command) {
    std::FILE* pipe = ::popen(command.c_str(), "r");
    ToolRun run{-1, ""};
    char buffer[4096];
    while (size_t count = std::fread(buffer, 1, sizeof buffer, pipe)) run.output.append(buffer, count);
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// stderr is merged into the same pipe so messages keep their order, and stdin is /dev/null so the
// tool never waits for input; arguments reach the shell as written, so callers quote what it would
// split.
ToolRun RunAcetool(const std::string& arguments) {
    return RunCommand(AcetoolPath.string() + " " + arguments + " 2>&1 </dev/null");
}

// A file that cannot be read gives an empty string, which the manual checks assert against.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits on '\n' only: a final newline adds no empty line, and any '\r' stays at the end of its
// line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class AcetoolCommand : public ::testing::Test {
protected:
    // mkdtemp replaces the XXXXXX in place, which is why the pattern is a mutable string passed
    // through data().
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "acetool-XXXXXX").string();
        dir_ = ::mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
};

// Run through a pipe, the tool must print result lines without '\r'; the two sizes are the known
// lengths of the fixture's files.
TEST_F(AcetoolCommand, ExtractsTheSampleSetAndPrintsOnlyResults) {
    const ToolRun run = RunAcetool("x " + Sample.string() + " " + (dir_ / "out").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("extracted docs/notes.txt"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find('\r'), std::string::npos) << "no progress bar when not on a terminal";
    EXPECT_EQ(fs::file_size(dir_ / "out" / "docs" / "notes.txt"), 2280u);
    EXPECT_EQ(fs::file_size(dir_ / "out" / "abc.txt"), 26u);

    const ToolRun list = RunAcetool("l " + Sample.string());
    EXPECT_EQ(list.exitCode, 0);
    // The listing shows the stored name with a backslash separator, and 100.0% because the entry
    // is stored.
    EXPECT_NE(list.output.find("2280         2280 100.0% stored  B33FDD6E docs\\notes.txt"),
              std::string::npos)
        << list.output;
}

TEST_F(AcetoolCommand, GivesEachKindOfFailureItsOwnExitCodeAndOneLine) {
    // One archive for each failure kind: plain text, a bad CRC, undecodable packed data, an
    // encrypted entry, a lone first volume, and a file standing where a directory must be created.
    WriteFile(dir_ / "text.ace", Bytes("just some text, long enough to be searched"));
    FileBlock damaged = StoredFile("d.txt", "content");
    // Flipping one bit of the recorded CRC makes the stored content fail its check.
    damaged.crc32 ^= 0x100;
    WriteFile(dir_ / "damaged.ace", ArchiveBuilder().Add(damaged).Bytes());
    FileBlock garbled = StoredFile("p.txt", "");
    // Method 1 with all-ones packed bytes is expected to fail decoding 8 bytes into the packed
    // data.
    garbled.method = 1;
    garbled.originalSize = 100;
    garbled.packed.assign(16, 0xFF); // bits that decode to no symbol
    WriteFile(dir_ / "garbled.ace", ArchiveBuilder().Add(garbled).Bytes());
    FileBlock secret = StoredFile("s.txt", "xxxxxxxx");
    // 0x4000 is the flag the tool reports as "is encrypted".
    secret.flags |= 0x4000;
    WriteFile(dir_ / "secret.ace", ArchiveBuilder().Add(secret).Bytes());
    fs::copy_file(Sample, dir_ / "alone.ace"); // its second volume is not beside it
    // "blocker" is a regular file, so creating blocker/out as a directory fails with exit code 8.
    WriteFile(dir_ / "blocker", Bytes("a file where a directory should go"));

    // Exit codes as tested: 2 usage, 3 not found, 4 not an archive, 5 damaged data, 6 missing
    // volume, 7 encrypted with no password, 8 cannot create, 9 wrong password.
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
        {"t " + (dir_ / "garbled.ace").string(), 5,
         "p.txt: invalid Huffman code in packed data (at byte 8 of its packed data)"},
        {"t " + (dir_ / "alone.ace").string(), 6, "missing volume"},
        {"t " + (dir_ / "secret.ace").string(), 7, "s.txt is encrypted"},
        {"t -p wrong " + (dir_ / "secret.ace").string(), 9,
         "s.txt: wrong password or damaged encrypted entry"},
        {"x " + Sample.string() + " " + (dir_ / "blocker" / "out").string(), 8, "cannot create"},
        {"l --bogus " + Sample.string(), 2, "unknown option --bogus"},
        {"l -z " + Sample.string(), 2, "unknown option -z"},
        {"c " + (dir_ / "new.ace").string() + " --level", 2, "--level needs a value"},
        {"x a.ace b c", 2, "usage: acetool x"},
        {"t", 2, "usage: acetool t"},
        {"help z", 2, "help takes one of"},
        {"c " + (dir_ / "new.ace").string() + " -C " + (dir_ / "absent").string() + " .", 3,
         "no such directory"},
    };
    for (const auto& testCase : cases) {
        const ToolRun run = RunAcetool(testCase.arguments);
        EXPECT_EQ(run.exitCode, testCase.exitCode) << testCase.arguments << "\n" << run.output;
        // ASSERT stops at the first case whose message is absent, since the line checks below need
        // its position.
        const size_t at = run.output.find(testCase.message);
        ASSERT_NE(at, std::string::npos) << testCase.arguments << "\n" << run.output;
        // The message is one line of its own, saying who speaks.
        const size_t lineStart = run.output.rfind('\n', at);
        // The substring starts at the line holding the message and runs to the end of the output;
        // a message on the first line gives npos and so start 0.
        const std::string line = run.output.substr(lineStart == std::string::npos ? 0 : lineStart + 1);
        // rfind(prefix, 0) matches only at position 0, making it a starts-with test.
        EXPECT_TRUE(line.rfind("acetool: ", 0) == 0 || line.rfind("usage: ", 0) == 0) << line;
    }
}

// Each command's options, as its help and the manual page must list them.
const struct {
    // The command as passed to "help" and in front of -h or --help.
    std::string command;
    // The exact option column in printed order; OptionColumn must equal this list, so order and
    // count both matter.
    std::vector<std::string> options;
} CommandOptions[] = {
    {"l", {"-v, --verbose", "--json", "-h, --help"}},
    {"t", {"-p, --password PW", "--password-file FILE", "-h, --help"}},
    {"x", {"-p, --password PW", "--password-file FILE", "-h, --help"}},
    {"c",
     {"-C, --directory DIR", "--solid", "--v2", "--level LEVEL", "--volume-size SIZE", "--volumes COUNT",
      "--store PATTERN", "-h, --help"}},
};

// The left column of the help's option lines ("  -v, --verbose   text" gives "-v, --verbose").
std::vector<std::string> OptionColumn(const std::string& help) {
    std::vector<std::string> options;
    for (const std::string& line : Lines(help)) {
        // Option lines start with "  -", or with "      --" for long-only options indented to line
        // up with the long forms.
        if (line.rfind("  -", 0) != 0 && line.rfind("      --", 0) != 0) continue;
        const size_t start = line.find('-');
        // The column ends at the first double space after the dash, so "      --json   text" gives
        // "--json"; with no double space, npos takes the rest of the line.
        options.push_back(line.substr(start, line.find("  ", start) - start));
    }
    return options;
}

// How roff writes an option: every '-' as "\-".
std::string Roff(const std::string& option) {
    std::string escaped;
    // "--level" becomes "\-\-level".
    for (char c : option) escaped += c == '-' ? std::string("\\-") : std::string(1, c);
    return escaped;
}

// All three overview spellings must print the same text, and for each command its help, "-h" and
// "--help" must agree; the overview must repeat the option lines and fit 80 columns, and the
// manual must hold each long option and exit codes 2 to 9.
TEST(AcetoolHelp, ListsEveryOptionOfEveryCommandOnceInEachPlace) {
    const ToolRun overview = RunAcetool("--help");
    EXPECT_EQ(overview.exitCode, 0);
    EXPECT_EQ(RunAcetool("-h").output, overview.output);
    EXPECT_EQ(RunAcetool("help").output, overview.output);
    // The manual page is read from the build directory, beside the binary.
    const std::string manual = ReadText(fs::path(KUV_BINARY_DIR) / "tools" / "acetool" / "acetool.1");
    ASSERT_FALSE(manual.empty());

    for (const auto& expected : CommandOptions) {
        const ToolRun help = RunAcetool("help " + expected.command);
        EXPECT_EQ(help.exitCode, 0) << expected.command;
        // A result of 0 means the help begins with "usage: acetool <command> ".
        EXPECT_EQ(help.output.rfind("usage: acetool " + expected.command + " ", 0), 0u) << help.output;
        EXPECT_EQ(OptionColumn(help.output), expected.options) << help.output;
        for (const char* flag : {" -h", " --help"}) {
            const ToolRun asked = RunAcetool(expected.command + flag);
            EXPECT_EQ(asked.exitCode, 0) << expected.command << flag;
            EXPECT_EQ(asked.output, help.output) << expected.command << flag;
        }
        // The overview holds each command's option lines as they are.
        for (const std::string& line : Lines(help.output)) {
            if (line.rfind("  -", 0) == 0 || line.rfind("      --", 0) == 0) {
                EXPECT_NE(overview.output.find(line + "\n"), std::string::npos) << line;
            }
        }
        for (const std::string& option : expected.options) {
            // From the first "--" to the next space: "-p, --password PW" gives "--password", and
            // "-h, --help" has no space after it, so npos keeps "--help".
            const std::string longForm =
                option.substr(option.find("--"), option.find(' ', option.find("--")) - option.find("--"));
            EXPECT_NE(manual.find(Roff(longForm)), std::string::npos) << longForm << " is not in the manual";
        }
    }
    // Only the overview is held to 80 columns here.
    for (const std::string& line : Lines(overview.output)) EXPECT_LE(line.size(), 80u) << line;
    // Exit code 9 belongs to the password options the manual already describes.
    for (int code = 2; code <= 9; ++code)
        EXPECT_NE(manual.find(".B " + std::to_string(code) + "\n"), std::string::npos)
            << "exit code " << code;
}

TEST(AcetoolHelp, ShowsTheProjectVersionInBothPlaces) {
    const ToolRun version = RunAcetool("--version");
    EXPECT_EQ(version.exitCode, 0);
    // Exactly one line, "acetool " plus the project version.
    EXPECT_EQ(version.output, std::string("acetool ") + KUV_VERSION + "\n");
    const std::string manual = ReadText(fs::path(KUV_BINARY_DIR) / "tools" / "acetool" / "acetool.1");
    // The manual's first line must carry the same text inside double quotes.
    EXPECT_NE(Lines(manual).at(0).find(std::string("\"acetool ") + KUV_VERSION + "\""), std::string::npos);
}

// A solid archive with a comment, a commented entry whose name needs escaping, an encrypted entry
// and a directory.
std::vector<uint8_t> DetailedSample() {
    // The quote and backslash exercise name escaping in both the detailed and the JSON listing.
    FileBlock quoted = StoredFile("quote\"back\\slash.txt", "content");
    // 0x8000 is the flag both listings report as solid.
    quoted.flags |= 0x8000;
    quoted.comment = PackComment("about it");
    FileBlock secret = StoredFile("s.txt", "xxxxxxxx");
    secret.flags |= 0x4000 | 0x8000;
    // The comment holds CRLF and byte 0x81, which the listings are expected to show as ü; the
    // literal is split because b and e are hex digits and would extend the \x81 escape.
    return ArchiveBuilder(0x8000, 0,
                          PackComment("Release \"1.0\"\r\n\x81"
                                      "ber alles"))
        .Add(quoted)
        .Add(secret)
        .Add(Directory("dir"))
        .Bytes();
}

TEST_F(AcetoolCommand, DetailedListingShowsCommentsHostVersionsAndFlags) {
    WriteFile(dir_ / "detailed.ace", DetailedSample());
    const ToolRun run = RunAcetool("l -v " + (dir_ / "detailed.ace").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // The totals are 15 bytes, 7 for "content" and 8 for "xxxxxxxx" with the directory adding
    // none; packed equals size because every entry is stored.
    for (const char* expected : {
             "  needs       ACE 1.0, made by 2.0\n  host        Win32\n",
             "  flags       solid\n  comment     Release \"1.0\"\n              \u00fcber alles\n",
             "quote\"back\\slash.txt\n",
             "  flags       solid\n  comment     about it\n\ns.txt\n",
             "  flags       solid, encrypted\n\ndir\n",
             "  method      dir\n",
             "\n3 entries, 15 bytes, 15 packed\n",
         })
        EXPECT_NE(run.output.find(expected), std::string::npos) << expected << "\n---\n" << run.output;

    const ToolRun split = RunAcetool("l --verbose " + Sample.string());
    // The sample's split entry must show its name once, with the volume range 0-1.
    EXPECT_NE(split.output.find("docs\\notes.txt\n"), std::string::npos) << split.output;
    EXPECT_NE(split.output.find("  flags       split over volumes 0-1\n"), std::string::npos) << split.output;
}

// The JSON listing as python3's json module reads it, one "path=value" line for each value.
ToolRun ParsedJson(const fs::path& listing) {
    return RunCommand(
        "python3 -c '\n"
        "import json, sys\n"
        "def walk(path, value):\n"
        "    if isinstance(value, dict):\n"
        "        for key, item in value.items(): walk(path + (\".\" if path else \"\") + key, item)\n"
        "    elif isinstance(value, list):\n"
        "        for index, item in enumerate(value): walk(f\"{path}[{index}]\", item)\n"
        "    else:\n"
        "        print(path + \"=\" + json.dumps(value))\n"
        "walk(\"\", json.loads(open(sys.argv[1], \"rb\").read().decode(\"utf-8\")))\n"
        "' " +
        listing.string() + " 2>&1");
}

TEST_F(AcetoolCommand, JsonListingIsValidJsonWithTheDetailsOfTheDetailedOne) {
    // The JSON checks need python3, so without it the test is skipped rather than failed.
    if (std::system("python3 -c '' 2>/dev/null") != 0) GTEST_SKIP() << "python3 reads the JSON";
    WriteFile(dir_ / "detailed.ace", DetailedSample());
    fs::copy_file(Sample, dir_ / "alone.ace"); // its second volume is not beside it
    char contentCrc[9];
    // Uppercase hex with 8 digits, as the listing writes CRCs.
    std::snprintf(contentCrc, sizeof contentCrc, "%08X", kuv::ace::Crc32::Of(Bytes("content")));
    const struct {
        std::string archive;
        int exitCode;
        std::vector<std::string> values;
    } cases[] = {
        {(dir_ / "detailed.ace").string(),
         0,
         {R"(archive.version_needed="1.0")", R"(archive.version_made_by="2.0")", R"(archive.host_os="Win32")",
          R"(archive.solid=true)", R"(archive.multi_volume=false)", R"(archive.av=null)",
          R"(archive.comment="Release \"1.0\"\r\n\u00fcber alles")",
          R"(entries[0].name="quote\"back\\slash.txt")", R"(entries[0].comment="about it")",
          R"(entries[0].solid=true)", R"(entries[0].encrypted=false)",
          "entries[0].crc32=\"" + std::string(contentCrc) + "\"", R"(entries[1].encrypted=true)",
          R"(entries[1].comment=null)", R"(entries[2].directory=true)", R"(entries[2].method="dir")",
          R"(totals.entries=3)"}},
        {Sample.string(),
         0,
         {R"(archive.multi_volume=true)", R"(entries[3].name="docs\\notes.txt")", R"(entries[3].split=true)",
          R"(entries[3].first_volume=0)", R"(entries[3].last_volume=1)", R"(entries[2].method="lz77")",
          R"(entries[2].quality="normal")", R"(entries[2].dictionary_bytes=1048576)", R"(totals.entries=4)"}},
        // A listing that fails part-way is still one document, which says why it ended.
        {(dir_ / "alone.ace").string(), 6, {R"(totals.entries=3)", R"(error.exit_code=6)"}},
    };
    for (const auto& testCase : cases) {
        const fs::path listing = dir_ / "listing.json";
        // Only stdout reaches the file and stderr is dropped, so even the failing run must leave
        // one parseable document on its own.
        const ToolRun run = RunCommand(AcetoolPath.string() + " l --json " + testCase.archive + " >" +
                                       listing.string() + " 2>/dev/null");
        EXPECT_EQ(run.exitCode, testCase.exitCode) << testCase.archive;
        const ToolRun parsed = ParsedJson(listing);
        // A non-zero exit means the file did not decode as UTF-8 or did not parse as JSON.
        ASSERT_EQ(parsed.exitCode, 0) << testCase.archive << "\n" << parsed.output << ReadText(listing);
        const std::vector<std::string> values = Lines(parsed.output);
        // Each expected line must equal one flattened value; their order does not matter.
        for (const std::string& value : testCase.values)
            EXPECT_NE(std::find(values.begin(), values.end(), value), values.end()) << value << " is not in\n"
                                                                                    << parsed.output;
    }
}

TEST_F(AcetoolCommand, TakesThePasswordFromEachOptionAndLeavesNoFileWhenItIsWrong) {
    // The space forces each option form to quote the password for the shell.
    const std::string password = "Opal-7 tide";
    WriteFile(dir_ / "secret.ace", ArchiveBuilder()
                                       .Add(EncryptedStoredFile("s.txt", "the hidden text", password))
                                       .Add(StoredFile("plain.txt", "open"))
                                       .Bytes());
    const std::string archive = (dir_ / "secret.ace").string();
    std::ofstream(dir_ / "right.txt") << password << "\n";
    // The wrong file differs from the password only by the case of its last letter, so it fails
    // however the CRLF ending is handled.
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
    // Gives each extraction its own output directory: out0, out1 and so on.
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
            // No output may contain the password, whether it was right or wrong.
            EXPECT_EQ(result.output.find("Opal"), std::string::npos)
                << "the password shows: " << result.output;
            if (c.exitCode == 9) {
                EXPECT_NE(result.output.find("acetool: s.txt: wrong password or damaged encrypted entry"),
                          std::string::npos)
                    << result.output;
            }
            // Only extraction leaves files behind to check.
            if (command != "x") continue;
            // The other entry extracts either way; the encrypted one only when right, never in part.
            EXPECT_EQ(ReadText(out / "plain.txt"), "open") << arguments;
            if (c.exitCode == 0) {
                EXPECT_EQ(ReadText(out / "s.txt"), "the hidden text") << arguments;
            } else {
                // After a wrong password the output directory holds only plain.txt, so no partial
                // s.txt remains.
                EXPECT_EQ(std::distance(fs::directory_iterator(out), fs::directory_iterator()), 1)
                    << arguments;
            }
        }
    }
    // A trailing --password with no value is a usage error, and an absent password file gives 3,
    // like an absent archive.
    EXPECT_EQ(RunAcetool("t " + archive + " --password").exitCode, 2);
    EXPECT_EQ(RunAcetool("t " + archive + " --password-file " + (dir_ / "absent").string()).exitCode, 3);
}

// Runs acetool on a pseudo-terminal, answering `answer` to a password prompt when one comes.
ToolRun RunOnTerminal(const std::vector<std::string>& arguments, const std::string& answer) {
    int terminal = -1;
    // forkpty makes a pseudo-terminal the child's controlling terminal and standard streams, so
    // the tool sees a terminal, while the parent reads and writes the master side.
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        // execv takes non-const pointers; the strings outlive the call because exec replaces the
        // process image or _exit follows.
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
    // A timeout or a poll error ends the loop just as end of output does.
    while (::poll(&wait, 1, 60000) > 0) {
        char buffer[1024];
        const ssize_t count = ::read(terminal, buffer, sizeof buffer);
        if (count <= 0) break; // EIO once the program has ended
        run.output.append(buffer, static_cast<size_t>(count));
        // The prompt is searched in all output gathered so far, so a prompt split across reads
        // still matches, and it is answered once.
        if (!answered && run.output.find("password for ") != std::string::npos) {
            const std::string line = answer + "\n";
            // With terminal echo on, this answer would come back through the master side into the
            // output, which the tests check for.
            EXPECT_EQ(::write(terminal, line.data(), line.size()), static_cast<ssize_t>(line.size()));
            answered = true;
        }
    }
    ::close(terminal);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Same decoding as RunCommand: -1 unless the child exited normally.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST_F(AcetoolCommand, AsksForAMissingPasswordOnATerminalWithoutEcho) {
    WriteFile(dir_ / "secret.ace",
              ArchiveBuilder().Add(EncryptedStoredFile("s.txt", "hidden", "Quartz9")).Bytes());
    const ToolRun asked =
        RunOnTerminal({"x", (dir_ / "secret.ace").string(), (dir_ / "out").string()}, "Quartz9");
    EXPECT_EQ(asked.exitCode, 0) << asked.output;
    EXPECT_NE(asked.output.find("password for "), std::string::npos) << asked.output;
    // The typed answer must not come back, which shows echo was turned off.
    EXPECT_EQ(asked.output.find("Quartz9"), std::string::npos) << "the answer was echoed: " << asked.output;
    EXPECT_EQ(ReadText(dir_ / "out" / "s.txt"), "hidden");

    // The lowercase answer differs only in case and must give exit code 9.
    const ToolRun wrong = RunOnTerminal({"t", (dir_ / "secret.ace").string()}, "quartz9");
    EXPECT_EQ(wrong.exitCode, 9) << wrong.output;

    // Nothing is asked for an archive without encrypted entries, nor when a password was given.
    const ToolRun plain = RunOnTerminal({"t", Sample.string()}, "unused");
    EXPECT_EQ(plain.exitCode, 0) << plain.output;
    EXPECT_EQ(plain.output.find("password"), std::string::npos) << plain.output;
    // With -p given, the tool must not prompt, so the "unused" answer is never written.
    const ToolRun given = RunOnTerminal({"t", "-p", "Quartz9", (dir_ / "secret.ace").string()}, "unused");
    EXPECT_EQ(given.exitCode, 0) << given.output;
    EXPECT_EQ(given.output.find("password for"), std::string::npos) << given.output;
}

} // namespace
