/*
 * Runs acetool's "c" command. The arguments are parsed into a CreateCommand: the first operand
 * names the archive, and each later operand becomes an Input paired with the -C directory in force
 * when it appeared. Each input then gets an entry name through EntryName and is added to an
 * ace::ArchiveWriter, directories through AddTree and files through AddFile. Writing stops at the
 * first failure. Finish is called only when every input was added, and the written volume paths
 * are printed at the end. --store patterns become the writer's store predicate through Matches.
 */
#include "Create.h"

#include "CommandLine.h"
#include "ExitCodes.h"
#include "TreeWalk.h"

#include "ace-write/ArchiveWriter.h"
#include "ace-write/DosTimes.h"

#include <fnmatch.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace kuv::acetool {

using ace::ErrorCode;
using ace::Result;

namespace {

// A path from the command line and the directory it was given in (-C), empty for the current one.
struct Input {
    // Captured when the path is read, so a later -C does not move earlier inputs.
    std::filesystem::path base;
    std::string path;
};

struct CreateCommand {
    std::string archive;
    ace::WriterOptions options;
    std::vector<std::string> storePatterns;
    std::vector<Input> inputs;
};

Result UsageError(const std::string& message) {
    return Result::Error(ErrorCode::BadUsage, message);
}

// A size with an optional K, M or G suffix (powers of 1024).
bool ParseSize(const std::string& text, uint64_t& size) {
    // Examples: "4K" gives 4096 and "2m" gives 2097152. In "1.5M" the number stops at "1", and the
    // suffix ".5M" is rejected. Text with no number makes stoull throw, which gives false.
    size_t used = 0;
    unsigned long long value = 0;
    try {
        value = std::stoull(text, &used);
    } catch (const std::exception&) {
        return false;
    }
    const std::string suffix = text.substr(used);
    unsigned shift = 0;
    if (suffix == "K" || suffix == "k")
        shift = 10;
    else if (suffix == "M" || suffix == "m")
        shift = 20;
    else if (suffix == "G" || suffix == "g")
        shift = 30;
    else if (!suffix.empty())
        return false;
    // This rejects values whose shifted result would overflow 64 bits.
    if (value > (UINT64_MAX >> shift)) return false;
    size = uint64_t{value} << shift;
    return true;
}

bool ParseLevel(const std::string& text, ace::CompressionLevel& level) {
    const char* names[] = {"fastest", "fast", "normal", "good", "best"};
    for (int i = 0; i < 5; ++i) {
        // Either the name or its 1-based position is accepted: "3" and "normal" both give level 3.
        if (text == names[i] || text == std::to_string(i + 1)) {
            level = static_cast<ace::CompressionLevel>(i + 1);
            return true;
        }
    }
    return false;
}

Result ReadOption(const OptionDescription& option, const std::string& value, CreateCommand& command,
                  std::filesystem::path& base, bool& sizeGiven) {
    switch (CreateOption(option.id)) {
    case CreateOption::Directory: {
        std::error_code error;
        // Each -C is relative to the previous one: "-C a -C b" gives a/b, while an absolute DIR
        // replaces the base.
        base = base / value;
        if (!std::filesystem::is_directory(base, error))
            return Result::Error(ErrorCode::NotFound, "-C " + base.string() + ": no such directory");
        break;
    }
    case CreateOption::Solid:
        command.options.solid = true;
        break;
    case CreateOption::V2:
        command.options.blocked = true;
        break;
    case CreateOption::Level:
        if (!ParseLevel(value, command.options.level))
            return UsageError("--level takes 1..5 or fastest, fast, normal, good, best");
        break;
    case CreateOption::VolumeSize:
        // sizeGiven makes --volume-size and --volumes exclusive, and also rejects either one given
        // twice.
        if (sizeGiven || !ParseSize(value, command.options.volumeSize) || command.options.volumeSize == 0)
            return UsageError("--volume-size takes a size in bytes (K, M, G allowed), instead of --volumes");
        sizeGiven = true;
        break;
    case CreateOption::Volumes: {
        uint64_t count = 0;
        // The count goes through ParseSize, so suffixes are accepted: "1K" becomes 1024 and fails
        // the 900 limit.
        if (sizeGiven || !ParseSize(value, count) || count == 0 || count > 900)
            return UsageError("--volumes takes a count of 1..900, instead of --volume-size");
        command.options.volumeCount = static_cast<unsigned>(count);
        sizeGiven = true;
        break;
    }
    case CreateOption::Store:
        command.storePatterns.push_back(value);
        break;
    case CreateOption::Help:
        break; // the parser shows the help
    }
    return Result::Success();
}

Result Parse(std::span<char* const> arguments, CreateCommand& command, ParseOutcome& outcome) {
    bool sizeGiven = false;
    std::filesystem::path base;
    Result result = ParseArguments(
        *FindCommand("c"), arguments,
        [&](const OptionDescription* option, const char* value) {
            // A switch has a null value, which is passed on as an empty string.
            if (option) return ReadOption(*option, value ? value : "", command, base, sizeGiven);
            if (command.archive.empty())
                command.archive = value;
            else
                command.inputs.push_back({base, value});
            return Result::Success();
        },
        outcome);
    // The check is skipped after help, which needs no operands.
    if (result.Ok() && outcome == ParseOutcome::Run && (command.archive.empty() || command.inputs.empty()))
        return UsageError("c needs an archive and at least one file or directory");
    return result;
}

// The entry name for a path given while `base` is the working directory: the path itself when it
// stays below it, otherwise its last component. "." names nothing: its contents are added under
// their own names, as tar and zip do.
Result EntryName(const Input& input, std::string& name) {
    // Normalising folds "a/./b" into "a/b" and "a/x/../b" into "a/b" before the name is chosen.
    const std::filesystem::path path = std::filesystem::path(input.path).lexically_normal();
    if (path == "." || path.empty()) {
        name.clear();
        return Result::Success();
    }
    bool climbs = path.is_absolute();
    // Any ".." left after normalisation, e.g. in "../x", climbs above the base, as an absolute
    // path does.
    for (const auto& part : path) climbs = climbs || part == "..";
    std::filesystem::path named = path;
    if (climbs) {
        // Example: "../x/y" becomes the absolute path ending in /x/y, and the entry is named "y".
        // For "/tmp/" the trailing slash leaves no filename, so the parent "/tmp" gives "tmp".
        named = std::filesystem::absolute(input.base / path).lexically_normal();
        if (!named.has_filename()) named = named.parent_path();
        named = named.filename();
    }
    name = named.string();
    while (!name.empty() && name.back() == '/') name.pop_back();
    // A path such as "/" has no component left to name its entry.
    if (name.empty()) return UsageError("cannot name an entry for " + input.path);
    return Result::Success();
}

// A pattern matches the last component of the stored name or the whole name (with / separators).
bool Matches(const std::vector<std::string>& patterns, const std::string& storedName) {
    std::string name = storedName;
    // The stored name may use backslashes, so both forms are matched with '/'.
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::string base = name.substr(name.find_last_of('/') + 1);
    for (const std::string& pattern : patterns)
        if (fnmatch(pattern.c_str(), base.c_str(), 0) == 0 ||
            fnmatch(pattern.c_str(), name.c_str(), FNM_PATHNAME) == 0)
            return true;
    return false;
}

} // namespace

int Create(std::span<char* const> arguments) {
    CreateCommand command;
    ParseOutcome outcome;
    Result result = Parse(arguments, command, outcome);
    if (result.Ok() && outcome == ParseOutcome::HelpShown) return Success;
    if (!result.Ok()) {
        Report(result);
        if (result.code == ErrorCode::BadUsage) PrintUsage(FindCommand("c"));
        return ExitCodeFor(result.code);
    }
    // This runs before the writer is created, so a failure here leaves nothing written.
    result = ace::SourceDateEpoch(command.options.clampTime);
    if (!result.Ok()) {
        Report(result);
        return ExitCodeFor(result.code);
    }
    if (!command.storePatterns.empty())
        command.options.store = [patterns = command.storePatterns](const std::string& name) {
            return Matches(patterns, name);
        };

    ace::ArchiveWriter writer(command.archive, command.options);
    for (const Input& input : command.inputs) {
        std::string name;
        result = EntryName(input, name);
        if (!result.Ok()) break;
        // An absolute input path replaces the base in this join.
        const std::filesystem::path source = input.base / input.path;
        std::error_code error;
        // A failed check counts as "not a directory", so AddFile reports the problem with the
        // path.
        if (std::filesystem::is_directory(source, error))
            result = AddTree(writer, command.archive, source, name);
        else
            result = writer.AddFile(source, name);
        if (!result.Ok()) break;
    }
    // Finish runs only when every input was added; on an earlier failure that result is reported
    // instead.
    if (result.Ok()) result = writer.Finish();
    if (!result.Ok()) {
        Report(result);
        return ExitCodeFor(result.code);
    }
    for (const std::string& path : writer.VolumePaths()) std::printf("wrote %s\n", path.c_str());
    return Success;
}

} // namespace kuv::acetool
