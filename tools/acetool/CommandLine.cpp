/*
 * Implements acetool's command-line tables and parser. One OptionDescription table per command
 * feeds both getopt_long and the help printers. ParseArguments builds getopt's short-option string
 * and long-option array from the command's table. It then maps each returned value back to a row
 * through OptionFor and hands options and operands, in order, to the caller's handler. Help output
 * is built from the same rows, so adding a row changes both the parser and the help.
 */
#include "CommandLine.h"

#include <getopt.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kuv::acetool {

using ace::ErrorCode;
using ace::Result;

namespace {

// The row order of each table matters: long-only options are reported by getopt as LongOnlyBase
// plus their row index.
constexpr OptionDescription ListOptions[] = {
    {int(ListOption::Verbose), 'v', "verbose", nullptr, "also comments, host, versions, attributes, flags"},
    {int(ListOption::Json), 0, "json", nullptr, "everything -v shows, as one JSON document"},
    {int(ListOption::Help), 'h', "help", nullptr, "show this help"},
};

constexpr OptionDescription DecodeOptions[] = {
    {int(DecodeOption::Password), 'p', "password", "PW", "password of encrypted entries (visible in ps)"},
    {int(DecodeOption::PasswordFile), 0, "password-file", "FILE",
     "read the password from the first line of FILE"},
    {int(DecodeOption::Help), 'h', "help", nullptr, "show this help"},
};

constexpr OptionDescription CreateOptions[] = {
    {int(CreateOption::Directory), 'C', "directory", "DIR",
     "change to DIR before reading the paths after it"},
    {int(CreateOption::Solid), 0, "solid", nullptr, "solid: entries compressed as one stream (smaller)"},
    {int(CreateOption::V2), 0, "v2", nullptr, "ACE 2.0 compression (readers need ACE 2.0)"},
    {int(CreateOption::Level), 0, "level", "LEVEL", "1..5: fastest, fast, normal (default), good, best"},
    {int(CreateOption::VolumeSize), 0, "volume-size", "SIZE",
     "volumes of at most SIZE bytes (suffixes K, M, G)"},
    {int(CreateOption::Volumes), 0, "volumes", "COUNT", "COUNT volumes of about equal size (1..900)"},
    {int(CreateOption::Store), 0, "store", "PATTERN", "keep matching entries uncompressed (repeatable)"},
    {int(CreateOption::Help), 'h', "help", nullptr, "show this help"},
};

// The l and the t/x tables are shared by reference through the span; t and x both read
// DecodeOptions.
constexpr CommandDescription AllCommands[] = {
    {"l", "ARCHIVE", "list the entries: date, size, packed size, ratio, method, CRC, name", ListOptions},
    {"t", "ARCHIVE", "test: decode every entry and check its CRC", DecodeOptions},
    {"x", "ARCHIVE [DEST]", "extract every entry into DEST (default: the current directory)", DecodeOptions},
    {"c", "ARCHIVE PATH...", "create ARCHIVE (and its volumes) from files and directories", CreateOptions},
};

// These rows appear only in PrintHelp. Their id of 0 is never read by a parser here.
constexpr OptionDescription GeneralOptions[] = {
    {0, 'h', "help", nullptr, "show this help; help COMMAND: one command's"},
    {0, 0, "version", nullptr, "show the version"},
};

// getopt_long reports an option by its letter, or by this plus its row for long-only options.
constexpr int LongOnlyBase = 256;

int GetoptValue(const OptionDescription& option, size_t row) {
    // An option with a letter is reported as that letter. Without one, e.g. CreateOptions row 1
    // (--solid), it is reported as 256 + 1 = 257.
    return option.shortName ? option.shortName : LongOnlyBase + static_cast<int>(row);
}

const OptionDescription* OptionFor(const CommandDescription& command, int value) {
    const auto& options = command.options;
    // Values at or above 256 index the row directly, and an out-of-range index gives nullptr.
    // Lower values are letters, found by searching the table.
    if (value >= LongOnlyBase)
        return static_cast<size_t>(value - LongOnlyBase) < options.size() ? &options[value - LongOnlyBase]
                                                                          : nullptr;
    const auto found = std::find_if(options.begin(), options.end(), [&](const OptionDescription& option) {
        return option.shortName == value;
    });
    return found == options.end() ? nullptr : &*found;
}

std::string OptionName(const OptionDescription& option) {
    // The long form is preferred, so an option with both names is reported as --name.
    return option.longName ? std::string("--") + option.longName : std::string("-") + option.shortName;
}

void PrintOptions(std::FILE* out, std::span<const OptionDescription> options) {
    for (const OptionDescription& option : options) {
        // Rows without a letter get six spaces so that every "--" starts in the same column, e.g.
        // "  -p, --password PW" next to "      --password-file FILE".
        std::string left = option.shortName ? std::string("  -") + option.shortName + ", " : "      ";
        left += std::string("--") + option.longName;
        if (option.valueName) left += std::string(" ") + option.valueName;
        // The option column is padded to 28 characters before the help text.
        std::fprintf(out, "%-28s %s\n", left.c_str(), option.help);
    }
}

Result UsageError(const std::string& message) {
    return Result::Error(ErrorCode::BadUsage, message);
}

} // namespace

std::span<const CommandDescription> Commands() {
    // The span views the static table, so it stays valid for the whole program.
    return AllCommands;
}

const CommandDescription* FindCommand(std::string_view name) {
    for (const CommandDescription& command : AllCommands)
        if (name == command.name) return &command;
    return nullptr;
}

Result ParseArguments(const CommandDescription& command, std::span<char* const> arguments,
                      const ArgumentHandler& handle, ParseOutcome& outcome) {
    // Set first so that every return, including error returns, leaves outcome defined.
    outcome = ParseOutcome::Run;
    // A leading '-' returns operands in order as value 1; ':' reports a missing value apart.
    std::string letters = "-:";
    std::vector<option> longOptions;
    for (size_t row = 0; row < command.options.size(); ++row) {
        const OptionDescription& described = command.options[row];
        if (described.shortName) {
            // For DecodeOptions this builds "-:p:h": p takes a value, h does not.
            letters += described.shortName;
            if (described.valueName) letters += ':';
        }
        longOptions.push_back({described.longName, described.valueName ? required_argument : no_argument,
                               nullptr, GetoptValue(described, row)});
    }
    // getopt_long needs an all-zero entry to find the end of the array.
    longOptions.push_back({nullptr, 0, nullptr, 0});

    std::string programName = std::string("acetool ") + command.name;
    // getopt expects argv[0] to be the program name, and it appears in getopt's own state only.
    // The vector's pointers stay valid because programName lives until the function returns.
    std::vector<char*> argv{programName.data()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    argv.push_back(nullptr);
    // argc excludes the terminating nullptr.
    const int argc = static_cast<int>(argv.size() - 1);

    // Zero makes glibc's getopt reinitialise completely, including re-reading the leading '-' and
    // ':'. A previous parse in the same process would otherwise leave its position behind.
    optind = 0; // a fresh scan
    opterr = 0; // the messages are ours
    int value;
    while ((value = getopt_long(argc, argv.data(), letters.c_str(), longOptions.data(), nullptr)) != -1) {
        if (value == 1) {
            if (Result result = handle(nullptr, optarg); !result.Ok()) return result;
            continue;
        }
        if (value == '?') {
            // For an unknown letter optopt holds it. For an unknown long option optopt is 0 and
            // the word comes from argv. Cutting at '=' turns "--foo=1" into "--foo".
            const std::string word = optopt ? std::string("-") + static_cast<char>(optopt) : argv[optind - 1];
            return UsageError("unknown option " + word.substr(0, word.find('=')) + " for " + command.name);
        }
        if (value == ':') {
            const OptionDescription* option = OptionFor(command, optopt);
            return UsageError((option ? OptionName(*option) : std::string("an option")) + " needs a value (" +
                              (option ? option->valueName : "") + ")");
        }
        // getopt returns only letters and values built from this table, so a row is found here.
        const OptionDescription* option = OptionFor(command, value);
        // Help is recognised by its long name and ends the parse before the handler sees it, so
        // the commands never act on their Help rows.
        if (option->longName == std::string_view("help")) {
            PrintCommandHelp(stdout, command);
            outcome = ParseOutcome::HelpShown;
            return Result::Success();
        }
        // A switch passes nullptr even if optarg is still set from an earlier option.
        if (Result result = handle(option, option->valueName ? optarg : nullptr); !result.Ok()) return result;
    }
    // What follows "--" is operands only.
    for (int i = optind; i < argc; ++i)
        if (Result result = handle(nullptr, argv[i]); !result.Ok()) return result;
    // Reaching here means no handler call failed and no help was shown, so outcome is still Run.
    return Result::Success();
}

void PrintCommandHelp(std::FILE* out, const CommandDescription& command) {
    // The first letter of the summary is shifted from lower to upper case, which holds for every
    // shown summary. The summary then ends with a period.
    std::fprintf(out, "usage: acetool %s [OPTIONS] %s\n%c%s.\n\n", command.name, command.operands,
                 command.summary[0] - 'a' + 'A', command.summary + 1);
    PrintOptions(out, command.options);
}

void PrintHelp(std::FILE* out) {
    std::fprintf(out, "usage: acetool COMMAND [OPTIONS] ARCHIVE ...\n"
                      "       acetool help [COMMAND] | --help | --version\n"
                      "Lists, tests, extracts and creates ACE archives: ACE 1.0 and 2.0, solid,\n"
                      "multi-volume and self-extracting. A set of volumes is named by its first one.\n\n"
                      "Commands:\n");
    // The command list comes first, then each command's usage with its options, then the general
    // options.
    for (const CommandDescription& command : AllCommands)
        std::fprintf(out, "  %s  %s\n", command.name, command.summary);
    for (const CommandDescription& command : AllCommands) {
        std::fprintf(out, "\nacetool %s [OPTIONS] %s\n", command.name, command.operands);
        PrintOptions(out, command.options);
    }
    std::fprintf(out, "\nGeneral options:\n");
    PrintOptions(out, GeneralOptions);
    std::fprintf(out, "\nThe manual page acetool(1) explains the exit codes and gives examples.\n");
}

void PrintUsage(const CommandDescription* command) {
    // With a known command the line points to that command's help; otherwise it lists all command
    // letters.
    if (command)
        std::fprintf(stderr, "usage: acetool %s [OPTIONS] %s (acetool help %s: the options)\n", command->name,
                     command->operands, command->name);
    else
        std::fprintf(stderr, "usage: acetool l|t|x|c [OPTIONS] ARCHIVE ... (acetool --help: the commands)\n");
}

} // namespace kuv::acetool
