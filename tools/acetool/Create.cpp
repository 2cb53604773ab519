#include "Create.h"

#include "ace/ArchiveWriter.h"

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

struct CreateCommand {
    std::string archive;
    ace::WriterOptions options;
    std::vector<std::string> storePatterns;
    std::vector<std::string> inputs;
};

Result UsageError(const std::string& message) {
    return Result::Error(ErrorCode::BadUsage, message);
}

// A size with an optional K, M or G suffix (powers of 1024).
bool ParseSize(const std::string& text, uint64_t& size) {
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
    if (value > (UINT64_MAX >> shift)) return false;
    size = uint64_t{value} << shift;
    return true;
}

bool ParseLevel(const std::string& text, ace::CompressionLevel& level) {
    const char* names[] = {"fastest", "fast", "normal", "good", "best"};
    for (int i = 0; i < 5; ++i) {
        if (text == names[i] || text == std::to_string(i + 1)) {
            level = static_cast<ace::CompressionLevel>(i + 1);
            return true;
        }
    }
    return false;
}

Result Parse(std::span<char* const> arguments, CreateCommand& command) {
    bool sizeGiven = false;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string argument = arguments[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= arguments.size()) return false;
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (argument == "--solid") {
            command.options.solid = true;
        } else if (argument == "--v2") {
            command.options.blocked = true;
        } else if (argument == "--level") {
            if (!value(text) || !ParseLevel(text, command.options.level))
                return UsageError("--level takes 1..5 or fastest, fast, normal, good, best");
        } else if (argument == "--volume-size") {
            if (sizeGiven || !value(text) || !ParseSize(text, command.options.volumeSize) ||
                command.options.volumeSize == 0)
                return UsageError(
                    "--volume-size takes a size in bytes (K, M, G allowed), instead of --volumes");
            sizeGiven = true;
        } else if (argument == "--volumes") {
            uint64_t count = 0;
            if (sizeGiven || !value(text) || !ParseSize(text, count) || count == 0 || count > 900)
                return UsageError("--volumes takes a count of 1..900, instead of --volume-size");
            command.options.volumeCount = static_cast<unsigned>(count);
            sizeGiven = true;
        } else if (argument == "--store") {
            if (!value(text)) return UsageError("--store takes a file name pattern");
            command.storePatterns.push_back(text);
        } else if (argument.starts_with("--")) {
            return UsageError("unknown option " + argument);
        } else if (command.archive.empty()) {
            command.archive = argument;
        } else {
            command.inputs.push_back(argument);
        }
    }
    if (command.archive.empty() || command.inputs.empty())
        return UsageError("usage: acetool c ARCHIVE [--solid] [--v2] [--level L] [--volume-size N | --volumes N] "
                          "[--store PATTERN] FILES/DIRS...");
    return Result::Success();
}

// The entry name for a path given on the command line: the path itself when it stays below the
// current directory, otherwise its last component.
std::string EntryName(const std::string& input) {
    const std::filesystem::path path = std::filesystem::path(input).lexically_normal();
    bool climbs = path.is_absolute();
    for (const auto& part : path) climbs = climbs || part == "..";
    std::string name = climbs ? path.filename().string() : path.string();
    while (!name.empty() && name.back() == '/') name.pop_back();
    if (name.empty() || name == ".")
        name = std::filesystem::absolute(path).lexically_normal().parent_path().filename().string();
    return name;
}

// A pattern matches the last component of the stored name or the whole name (with / separators).
bool Matches(const std::vector<std::string>& patterns, const std::string& storedName) {
    std::string name = storedName;
    std::replace(name.begin(), name.end(), '\\', '/');
    const std::string base = name.substr(name.find_last_of('/') + 1);
    for (const std::string& pattern : patterns)
        if (fnmatch(pattern.c_str(), base.c_str(), 0) == 0 ||
            fnmatch(pattern.c_str(), name.c_str(), FNM_PATHNAME) == 0)
            return true;
    return false;
}

} // namespace

Result Create(std::span<char* const> arguments) {
    CreateCommand command;
    Result result = Parse(arguments, command);
    if (!result.ok()) return result;
    if (!command.storePatterns.empty())
        command.options.store = [patterns = command.storePatterns](const std::string& name) {
            return Matches(patterns, name);
        };

    ace::ArchiveWriter writer(command.archive, command.options);
    for (const std::string& input : command.inputs) {
        const std::string name = EntryName(input);
        std::error_code error;
        if (std::filesystem::is_directory(input, error))
            result = writer.AddTree(input, name);
        else
            result = writer.AddFile(input, name);
        if (!result.ok()) return result;
    }
    result = writer.Finish();
    if (!result.ok()) return result;
    for (const std::string& path : writer.volumePaths()) std::printf("wrote %s\n", path.c_str());
    return result;
}

} // namespace kuv::acetool
