#pragma once

#include <string>
#include <vector>

namespace core {

// The exit codes of the installer.
enum ExitCode : int {
    ExitInstalled = 0, // installed (and --help, --version, --list, --check that found nothing wrong)
    ExitFailed = 1,    // the install failed; the message says why
    ExitCancelled = 2, // cancelled: only complete files were left
    ExitUsage = 3,     // the command line is wrong
    ExitRefused = 4,   // refused before anything was written
};

// What the command line asks for.
struct CommandLine {
    enum class Action { Window, Silent, Help, Version, List, Check, Usage };
    Action action = Action::Window;
    std::string directory; // --dir, for Silent
    std::string log;       // --log, for every action that installs (the window too)
    std::string error;     // for Usage: what is wrong
};

// Reads the program's arguments (without the program name). With slashOptions the Windows forms are
// taken too: /SILENT or /S, /DIR=DIR, /LOG=FILE (their names in any letter case).
CommandLine ParseCommandLine(const std::vector<std::string>& arguments, bool slashOptions);

// The text of --help.
std::string UsageText(bool slashOptions);

} // namespace core
