// The installer's command line: what each form asks for, and what is a usage error.
#include "core/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using core::CommandLine;
using Action = CommandLine::Action;

// One command line and what parsing must yield: its action, directory and log. slashOptions
// chooses whether Windows-style /OPTIONS are accepted.
struct Case {
    std::vector<std::string> arguments;
    bool slashOptions;
    Action action;
    std::string directory;
    std::string log;
};

// The cases cover both --opt value and --opt=value, upper- and lowercase slash forms, and slash
// and dash forms mixed in one line when slash options are on.
TEST(CommandLine, EachFormAsksForItsAction) {
    const std::vector<Case> cases = {
        {{}, false, Action::Window, "", ""},
        {{"--log", "run.log"}, false, Action::Window, "", "run.log"},
        {{"--silent", "--dir", "/opt/game"}, false, Action::Silent, "/opt/game", ""},
        {{"--dir=/opt/game", "--silent", "--log=/tmp/x.log"}, false, Action::Silent, "/opt/game", "/tmp/x.log"},
        {{"/SILENT", "/DIR=C:\\Games\\Kv", "/LOG=C:\\kv.log"}, true, Action::Silent, "C:\\Games\\Kv", "C:\\kv.log"},
        {{"/s", "/dir=D:\\x"}, true, Action::Silent, "D:\\x", ""},
        {{"--silent", "/DIR=D:\\x"}, true, Action::Silent, "D:\\x", ""},
        {{"--help"}, false, Action::Help, "", ""},
        {{"-h"}, false, Action::Help, "", ""},
        {{"--version"}, false, Action::Version, "", ""},
        {{"--list"}, false, Action::List, "", ""},
        {{"--check", "--log", "c.log"}, false, Action::Check, "", "c.log"},
    };
    for (const Case& c : cases) {
        const CommandLine line = core::ParseCommandLine(c.arguments, c.slashOptions);
        const std::string shown = testing::PrintToString(c.arguments);
        // Streams the parser's error text, so an unexpected usage failure shows why.
        EXPECT_EQ(line.action, c.action) << shown << ": " << line.error;
        EXPECT_EQ(line.directory, c.directory) << shown;
        EXPECT_EQ(line.log, c.log) << shown;
    }
}

// All of these cases parse with slash options off, which is why /SILENT counts as unknown here.
// Each error message must match exactly, not just the action.
TEST(CommandLine, WrongFormsAreUsageErrorsThatSayWhy) {
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--silent"}, "--silent needs --dir DIR"},
        {{"--silent", "--dir"}, "--dir needs a directory"},
        {{"--silent", "--dir="}, "--dir needs a directory"},
        {{"--dir", "/x"}, "--dir is only for --silent"},
        {{"--log"}, "--log needs a file"},
        {{"--silent", "--dir", "/x", "--list"}, "--list cannot be combined with the options before it"},
        {{"--frobnicate"}, "unknown argument: --frobnicate"},
        {{"/SILENT", "/DIR=C:\\x"}, "unknown argument: /SILENT"}, // only where the Windows forms are taken
        {{"--directory", "/x"}, "unknown argument: --directory"},
    };
    for (const auto& [arguments, error] : cases) {
        const CommandLine line = core::ParseCommandLine(arguments, false);
        EXPECT_EQ(line.action, Action::Usage) << testing::PrintToString(arguments);
        EXPECT_EQ(line.error, error) << testing::PrintToString(arguments);
    }
}

TEST(CommandLine, HelpNamesEveryOptionAndExitCode) {
    const std::string text = core::UsageText(true);
    // The help must name every option in both spellings and each exit code from 0 to 4.
    for (const char* word : {"--silent", "--dir DIR", "--log FILE", "--list", "--check", "--help", "--version",
                             "/SILENT", "/S)", "/DIR=DIR", "/LOG=FILE", "0 installed", "1 the install failed",
                             "2 cancelled", "3 usage error", "4 refused"})
        EXPECT_NE(text.find(word), std::string::npos) << word;
    // Without slash options the help must not mention the Windows forms.
    EXPECT_EQ(core::UsageText(false).find("/SILENT"), std::string::npos);
}

} // namespace
