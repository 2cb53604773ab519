// acetool: lists, tests, extracts and creates ACE archives. `acetool --help` lists the commands
// and their options (CommandLine.cpp); the manual page acetool.1 explains them.
#include "CommandLine.h"
#include "Create.h"
#include "ExitCodes.h"
#include "Listing.h"
#include "Password.h"

#include "ace-extract/Extractor.h"
#include "ace/Archive.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

using namespace kuv::ace;
using namespace kuv::acetool;

namespace {

// A progress bar on stderr for the entry being decoded, drawn only on a terminal.
class Progress : public ArchiveEvents {
public:
    // Draws only when stderr is a terminal, so redirected output never collects carriage returns
    // and bar text.
    Progress() : enabled_(::isatty(STDERR_FILENO) == 1) {}

    // Called before each entry. shown_ = -1 makes the first OnData draw even at 0%.
    void Begin(const EntryInfo& entry) {
        name_ = entry.name;
        total_ = entry.size;
        done_ = 0;
        shown_ = -1;
    }
    // Counts bytes even when not drawing, and redraws only when the whole percent changes. For
    // example, 150 of 400 bytes is 37%, with 37/5 = 7 '#' and 13 spaces in the 20-wide bar. The
    // name is cut to 40 characters. Zero-size entries skip drawing, which avoids dividing by zero.
    Verdict OnData(std::span<const uint8_t> bytes) override {
        done_ += bytes.size();
        if (!enabled_ || total_ == 0) return Verdict::Continue;
        const int percent = static_cast<int>(done_ * 100 / total_);
        if (percent != shown_) {
            shown_ = percent;
            const int filled = percent / 5;
            std::fprintf(stderr, "\r[%.*s%.*s] %3d%% %.40s", filled, "####################", 20 - filled,
                         "                    ", percent, name_.c_str());
            std::fflush(stderr);
        }
        return Verdict::Continue;
    }
    // Erases the bar line only if something was drawn for this entry.
    void End() {
        if (enabled_ && shown_ >= 0) std::fprintf(stderr, "\r\033[K");
    }

private:
    bool enabled_;
    std::string name_;
    uint64_t total_ = 0;
    uint64_t done_ = 0;
    int shown_ = -1;
};

// Tests or extracts every entry; the first failure decides the exit code, later entries go on.
int Process(Archive& archive, Progress& progress, Extractor* extractor, kuv::acetool::Password& password,
            const char* archivePath) {
    int exitCode = Success;
    unsigned count = 0, failed = 0;
    bool endReported = false; // the failure that ends the archive was reported with its entry
    EntryInfo entry;
    Result result;
    // Reads headers until one fails. EndOfArchive is the normal end, and any other code is an
    // archive-level error handled after the loop.
    while ((result = archive.ReadHeader(entry)).Ok()) {
        // The password is supplied per entry, before that entry is decoded.
        password.Supply(archive, entry, archivePath);
        progress.Begin(entry);
        // A null extractor means the test command: entries are decoded and checked but not
        // written.
        const Result done = extractor ? extractor->Extract(archive) : archive.Test();
        progress.End();
        ++count;
        if (done.Ok()) {
            if (extractor)
                std::printf("extracted %s\n",
                            extractor->LastPath().empty() ? "." : extractor->LastPath().c_str());
            else
                std::printf("ok %s\n", entry.name.c_str());
            continue;
        }
        ++failed;
        Report(done);
        // Only the last failing entry decides this, so the final header error is not reported a
        // second time.
        endReported = done.EndsArchive();
        // Only the first failure sets the exit code; later ones are counted and reported.
        if (exitCode == Success) exitCode = ExitCodeFor(done.code);
    }
    // Finish runs once after the loop, whether or not entries failed.
    if (extractor) extractor->Finish();
    // An error that ends the archive was usually reported with the entry it struck.
    if (result.code != ErrorCode::EndOfArchive && !endReported) Report(result);
    // An archive-level error sets the exit code only when no entry failed before it.
    if (result.code != ErrorCode::EndOfArchive && exitCode == Success) exitCode = ExitCodeFor(result.code);
    std::printf("%u entries, %u failed\n", count, failed);
    return exitCode;
}

// Handles the t and x commands. It collects operands and password options, then opens the archive
// with the progress bar as its event sink, and for x also opens an extractor before processing.
int Decode(const CommandDescription& command, std::span<char* const> arguments) {
    std::vector<std::string> operands;
    kuv::acetool::Password password;
    // Kept apart from the parse result so a bad password file exits with that error's own code
    // instead of as bad usage.
    Result passwordFile = Result::Success();
    ParseOutcome outcome;
    const Result parsed = ParseArguments(
        command, arguments,
        [&](const OptionDescription* option, const char* value) {
            // A null option marks a plain operand.
            if (!option) {
                operands.push_back(value);
                return Result::Success();
            }
            switch (DecodeOption(option->id)) {
            case DecodeOption::Password:
                password.Take(const_cast<char*>(value));
                break;
            case DecodeOption::PasswordFile:
                passwordFile = password.ReadFile(value);
                return passwordFile;
            case DecodeOption::Help:
                break; // the parser shows the help
            }
            return Result::Success();
        },
        outcome);
    // When help was shown, no operands are needed and the command succeeds.
    if (parsed.Ok() && outcome == ParseOutcome::HelpShown) return Success;
    if (!passwordFile.Ok()) {
        Report(passwordFile);
        return ExitCodeFor(passwordFile.code);
    }
    // x takes an archive and an optional destination, for example "x a.ace out"; t takes only the
    // archive.
    const size_t mostOperands = command.name == std::string_view("x") ? 2 : 1;
    if (!parsed.Ok() || operands.empty() || operands.size() > mostOperands) {
        if (!parsed.Ok()) Report(parsed);
        PrintUsage(&command);
        return BadUsage;
    }

    Progress progress;
    std::unique_ptr<Archive> archive;
    const Result opened = Archive::Open(operands[0], archive, &progress);
    if (!opened.Ok()) {
        Report(opened);
        return ExitCodeFor(opened.code);
    }
    const char* archivePath = operands[0].c_str();
    if (command.name == std::string_view("t")) return Process(*archive, progress, nullptr, password, archivePath);
    std::unique_ptr<Extractor> extractor;
    // The destination defaults to the current directory.
    const Result ready = Extractor::Open(operands.size() == 2 ? operands[1] : ".", extractor);
    if (!ready.Ok()) {
        Report(ready);
        return ExitCodeFor(ready.code);
    }
    return Process(*archive, progress, extractor.get(), password, archivePath);
}

} // namespace

// Dispatches on the first argument. No arguments prints usage; --help, -h or a bare "help" prints
// the full help; "help <command>" prints that command's help. l and c have their own handlers, and
// other known commands go to Decode.
int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage(nullptr);
        return BadUsage;
    }
    const std::string_view first = argv[1];
    const std::span<char* const> rest(argv + 2, static_cast<size_t>(argc - 2));
    // "help" followed by arguments is not caught here; it falls to the command-help branch below.
    if (first == "--help" || first == "-h" || (first == "help" && argc == 2)) {
        PrintHelp(stdout);
        return Success;
    }
    if (first == "--version") {
        std::printf("acetool %s\n", ACETOOL_VERSION);
        return Success;
    }
    if (first == "help") {
        const CommandDescription* command = argc == 3 ? FindCommand(argv[2]) : nullptr;
        if (!command) {
            std::fprintf(stderr, "acetool: help takes one of the commands l, t, x, c\n");
            PrintUsage(nullptr);
            return BadUsage;
        }
        PrintCommandHelp(stdout, *command);
        return Success;
    }
    const CommandDescription* command = FindCommand(first);
    if (!command) {
        std::fprintf(stderr, "acetool: unknown command %s\n", argv[1]);
        PrintUsage(nullptr);
        return BadUsage;
    }
    if (first == "l") return List(rest);
    if (first == "c") return Create(rest);
    // Decode tests when the command is "t" and extracts otherwise.
    return Decode(*command, rest);
}
