/*
 * Turns the installer's arguments into one CommandLine: each argument either chooses the action or
 * fills the directory or log, and a wrong one returns a Usage result carrying the reason. One
 * action may be chosen, repeated as often as wanted; with none the window opens. After the loop
 * the directory is checked against Silent. UsageText builds the matching help text.
 */
#include "core/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace core {

namespace {

// The cast to unsigned char keeps toupper defined for bytes above 127.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

// The result carries only the Usage action and the message, not the values read so far.
CommandLine Usage(std::string error) {
    CommandLine line;
    line.action = CommandLine::Action::Usage;
    line.error = std::move(error);
    return line;
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments, bool slashOptions) {
    CommandLine line;
    std::optional<CommandLine::Action> action;
    bool haveDirectory = false;
    // False only when a different action was already chosen; repeating the same one, e.g. --list
    // --list, is accepted.
    auto setAction = [&](CommandLine::Action wanted) {
        if (action && *action != wanted) return false;
        action = wanted;
        return true;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The value of --dir and --log: the next argument, or after '='.
        auto value = [&](const std::string& option, std::string& into) {
            // The '=' form: for "--dir=/opt" the option is 5 characters, argument[5] is '=', and
            // the value is "/opt".
            if (argument.size() > option.size() && argument[option.size()] == '=') {
                into = argument.substr(option.size() + 1);
                return true;
            }
            // The separate form takes the next argument and advances i past it, so that argument
            // is not read as an option; at the end of the list the value is missing.
            if (argument != option || i + 1 >= arguments.size()) return false;
            into = arguments[++i];
            return true;
        };
        const std::string upper = Upper(argument);
        CommandLine::Action wanted;
        // The long options match exactly, in their letter case; only the slash forms compare
        // through upper.
        if (argument == "--help" || argument == "-h" || (slashOptions && argument == "/?")) wanted = CommandLine::Action::Help;
        else if (argument == "--version") wanted = CommandLine::Action::Version;
        else if (argument == "--list") wanted = CommandLine::Action::List;
        else if (argument == "--check") wanted = CommandLine::Action::Check;
        else if (argument == "--silent" || (slashOptions && (upper == "/SILENT" || upper == "/S")))
            wanted = CommandLine::Action::Silent;
        else if (argument == "--dir" || argument.starts_with("--dir=")) {
            // An empty value, such as "--dir=", counts as missing.
            if (!value("--dir", line.directory) || line.directory.empty()) return Usage("--dir needs a directory");
            haveDirectory = true;
            continue;
        } else if (argument == "--log" || argument.starts_with("--log=")) {
            if (!value("--log", line.log) || line.log.empty()) return Usage("--log needs a file");
            continue;
        } else if (slashOptions && upper.starts_with("/DIR=")) {
            // substr(5) skips "/DIR=" in the original argument, so the directory keeps its letter
            // case.
            line.directory = argument.substr(5);
            if (line.directory.empty()) return Usage("/DIR= needs a directory");
            haveDirectory = true;
            continue;
        } else if (slashOptions && upper.starts_with("/LOG=")) {
            line.log = argument.substr(5);
            if (line.log.empty()) return Usage("/LOG= needs a file");
            continue;
        } else {
            return Usage("unknown argument: " + argument);
        }
        // Reached only by the action options; the value options continue before it.
        if (!setAction(wanted)) return Usage(argument + " cannot be combined with the options before it");
    }
    line.action = action.value_or(CommandLine::Action::Window);
    // A Silent run needs a directory, and a directory is accepted only with Silent.
    if (line.action == CommandLine::Action::Silent && !haveDirectory) return Usage("--silent needs --dir DIR");
    if (line.action != CommandLine::Action::Silent && haveDirectory) return Usage("--dir is only for --silent");
    return line;
}

std::string UsageText(bool slashOptions) {
    std::string text =
        "Usage: kuvinstaller [--log FILE]                  the installer's window\n"
        "       kuvinstaller --silent --dir DIR [--log FILE]\n"
        "                                                  install into DIR without a window\n"
        "       kuvinstaller --list                        each entry's size and name\n"
        "       kuvinstaller --check [--log FILE]          test every volume (CRC), writing nothing\n"
        "       kuvinstaller --help | --version\n";
    if (slashOptions) text += "On Windows also: /SILENT (or /S), /DIR=DIR, /LOG=FILE.\n";
    text +=
        "\n"
        "Exit codes: 0 installed, 1 the install failed, 2 cancelled (SIGINT or SIGTERM: only complete\n"
        "files remain), 3 usage error, 4 refused before anything was written (a volume missing or\n"
        "short, or too little free space).\n";
    return text;
}

} // namespace core
