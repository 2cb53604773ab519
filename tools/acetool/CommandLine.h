#pragma once
// acetool's command line: every command's options in one table that both the parser and the help
// read, so the help lists exactly what the parser takes. Adding an option is a row in its table
// and a case where the command reads it.

#include "ace/Result.h"

#include <cstdio>
#include <functional>
#include <span>
#include <string_view>

namespace kuv::acetool {

// The option numbers of each command, for the switch that reads them.
enum class ListOption { Verbose, Json, Help };
enum class DecodeOption { Password, PasswordFile, Help }; // t and x
enum class CreateOption { Directory, Solid, V2, Level, VolumeSize, Volumes, Store, Help };

struct OptionDescription {
    int id;                // the command's option number, e.g. int(ListOption::Json)
    char shortName;        // 0: long form only
    const char* longName;  // without the leading --
    const char* valueName; // nullptr: a switch that takes no value
    const char* help;      // one line
};

struct CommandDescription {
    const char* name;     // the command letter
    const char* operands; // e.g. "ARCHIVE [DEST]"
    const char* summary;  // one line
    std::span<const OptionDescription> options;
};

// Every command, in the order the help shows them.
std::span<const CommandDescription> Commands();
// nullptr for an unknown name.
const CommandDescription* FindCommand(std::string_view name);

// Receives each option with its value (nullptr for a switch), and each operand with a null
// option, in command-line order. A failing result stops the parse.
using ArgumentHandler = std::function<ace::Result(const OptionDescription* option, const char* value)>;

enum class ParseOutcome { Run, HelpShown };

// Parses `arguments` (the words after the command letter). Options may come before, between and
// after operands; "--" ends the options. -h/--help prints the command's help to stdout and ends
// the parse with HelpShown. Unknown options and missing values are BadUsage errors.
ace::Result ParseArguments(const CommandDescription& command, std::span<char* const> arguments,
                           const ArgumentHandler& handle, ParseOutcome& outcome);

// The help of one command: usage line, summary and one line for each option.
void PrintCommandHelp(std::FILE* out, const CommandDescription& command);
// The help of acetool: every command with every option.
void PrintHelp(std::FILE* out);
// The short usage for errors, on stderr.
void PrintUsage(const CommandDescription* command);

} // namespace kuv::acetool
