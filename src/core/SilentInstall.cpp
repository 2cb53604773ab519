/*
 * Runs the installer without its window, driven by a parsed CommandLine. Help, version and usage
 * requests are answered at once. Otherwise an InstallSession runs its start-up, then lists, checks
 * or installs the release, and is closed at the end. ConsoleProgress plays the window's part:
 * progress goes to standard output, messages go to standard error, and a stop signal is passed on
 * to the session as a cancel. Every path ends in an exit code, and the optional log records errors
 * and that final code.
 */
#include "core/SilentInstall.h"

#include "core/InstallSession.h"
#include "core/ReleaseCheck.h"
#include "platform/Console.h"
#include "platform/Files.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

namespace core {

namespace {

constexpr std::size_t ProgressWidth = 79;

// The console stands in for the window: boxes become lines on standard error, progress goes to
// standard output, and a stop signal becomes the Cancel intent at the next pump of a data report.
class ConsoleProgress : public InstallerWindow {
public:
    explicit ConsoleProgress(bool terminal) : terminal_(terminal) {}

    // The session is built with this console, so it can only be wired in afterwards. Until then,
    // ProcessMessages ignores stop signals.
    void StopsThrough(InstallSession& session) { session_ = &session; }

    void InstallStarted() override {}
    void ShowEntry(const std::string& name) override {
        entry_ = name;
        // The entry percentage is reset so the new entry's line does not show the previous entry's
        // figure.
        entryPercentage_ = 0;
        Redraw();
    }
    void ShowVolume(const std::string& fileName) override { volume_ = fileName; }
    void ShowEntryProgress(int percentage) override {
        // Redraws happen only when the figure changes, which keeps repeated reports of the same
        // percentage from rewriting the line.
        if (percentage == entryPercentage_) return;
        entryPercentage_ = percentage;
        Redraw();
    }
    void ShowTotalProgress(int percentage) override {
        if (percentage == totalPercentage_) return;
        totalPercentage_ = percentage;
        Redraw();
    }
    void EntryWritten(const std::string& name) override {
        // Output that is not a terminal gets one plain line per written entry instead of the
        // redrawn line, so a pipe or file holds a readable record.
        if (!terminal_) std::printf("%3d%%  %s  %s\n", totalPercentage_, volume_.c_str(), name.c_str());
        std::fflush(stdout);
    }
    void Explain(const std::string& text) override { Error(text); }
    void ReturnToStart() override { EndProgressLine(); }
    // The caption and icon are dropped, and the '\r' breaks the tables use become newlines.
    void ShowMessage(const std::string& text, const std::string&, MessageIcon) override {
        std::string lines = text;
        for (char& c : lines)
            if (c == '\r') c = '\n';
        Error(lines);
    }
    void ProcessMessages() override {
        // Stop signals are polled at each pump and turned into a cancel only once a session is
        // wired in.
        if (session_ && platform::StopRequested()) session_->Cancel();
    }
    void ProposeDirectory(const std::string&) override {}
    void Terminate() override {}

    // Ends the line that '\r' keeps redrawing, once, so the next text starts on a line of its own.
    // Later calls do nothing.
    void EndProgressLine() {
        if (!lineShown_) return;
        std::fputc('\n', stdout);
        std::fflush(stdout);
        lineShown_ = false;
    }

private:
    void Error(const std::string& text) {
        EndProgressLine();
        std::fprintf(stderr, "%s\n", text.c_str());
        std::fflush(stderr);
    }
    // The one line of a terminal: total, volume, entry and its progress, cut to the line's width.
    void Redraw() {
        if (!terminal_) return;
        std::string line = std::to_string(totalPercentage_) + "%  " + volume_ + "  " + entry_ + " " +
                           std::to_string(entryPercentage_) + "%";
        // Cutting and then padding to the full width lets a shorter line fully cover the longer
        // one before it. For example, a 40-character line is padded with 39 spaces to reach 79.
        if (line.size() > ProgressWidth) line.resize(ProgressWidth);
        line.resize(ProgressWidth, ' ');
        std::fprintf(stdout, "\r%s", line.c_str());
        std::fflush(stdout);
        lineShown_ = true;
    }

    bool terminal_;
    InstallSession* session_ = nullptr;
    std::string entry_, volume_;
    int entryPercentage_ = 0;
    int totalPercentage_ = 0;
    bool lineShown_ = false;
};

int ExitCodeOf(InstallOutcome outcome) {
    switch (outcome) {
    case InstallOutcome::Installed: return ExitInstalled;
    case InstallOutcome::Failed: return ExitFailed;
    case InstallOutcome::Cancelled: return ExitCancelled;
    case InstallOutcome::Refused: return ExitRefused;
    }
    return ExitFailed;
}

// Makes directory and the folders above it that are missing; false when it is still not there.
bool MakeDirectories(const std::string& directory) {
    // Creates each ancestor in turn, starting the search at index 1 so that a leading separator
    // does not produce an empty prefix. For "a/b/c" it creates "a", then "a/b", then "a/b/c". Only
    // the final existence check decides success.
    for (std::size_t at = directory.find_first_of(platform::PathSeparators, 1); at != std::string::npos;
         at = directory.find_first_of(platform::PathSeparators, at + 1))
        platform::CreateDirectory(directory.substr(0, at));
    platform::CreateDirectory(directory);
    return platform::DirectoryExists(directory);
}

int ListRelease(InstallSession& session) {
    const ReleaseScan scan = ScanRelease(session.ArchivePath());
    if (scan.finding == ReleaseScan::Finding::Unreadable) {
        std::fprintf(stderr, "%s: not an archive that can be read\n", session.ArchivePath().c_str());
        return ExitFailed;
    }
    // The entries are printed before the refusal test, so a release cut short still lists what was
    // read up to the fault.
    for (const ReleaseEntry& entry : scan.entries)
        std::printf("%12llu  %s\n", static_cast<unsigned long long>(entry.size), entry.name.c_str());
    if (const auto refusal = RefusalText(scan)) {
        std::fprintf(stderr, "%s\n%s\n", scan.detail.c_str(), refusal->c_str());
        return ExitFailed;
    }
    std::printf("%zu entries, %zu volumes\n", scan.entries.size(), scan.volumes.size());
    return ExitInstalled;
}

} // namespace

int RunWithoutWindow(const CommandLine& line, const char* version) {
    platform::AttachParentConsole();
    switch (line.action) {
    case CommandLine::Action::Help: std::fputs(UsageText(platform::SlashOptions).c_str(), stdout); return ExitInstalled;
    case CommandLine::Action::Version: std::printf("kuvinstaller %s\n", version); return ExitInstalled;
    case CommandLine::Action::Usage:
        std::fprintf(stderr, "kuvinstaller: %s\n\n%s", line.error.c_str(), UsageText(platform::SlashOptions).c_str());
        return ExitUsage;
    default: break;
    }

    // A log that cannot be opened counts as a usage error, and nothing is started.
    std::unique_ptr<InstallLog> log;
    try {
        if (!line.log.empty()) log = std::make_unique<InstallLog>(line.log);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "kuvinstaller: %s\n", error.what());
        return ExitUsage;
    }
    ConsoleProgress console(platform::IsTerminal(stdout));
    InstallSession session(console, log.get());
    console.StopsThrough(session);
    platform::CatchStopSignals();
    // This stays ExitFailed when the engine does not load or the directory cannot be made.
    int code = ExitFailed;
    try {
        session.RunStartUp(false);
        if (session.EngineLoaded()) {
            if (line.action == CommandLine::Action::List) code = ListRelease(session);
            else if (line.action == CommandLine::Action::Check) code = ExitCodeOf(session.Check());
            else if (!MakeDirectories(line.directory)) {
                const std::string text = "Cannot create the directory " + line.directory;
                if (log) log->Write(text);
                std::fprintf(stderr, "%s\n", text.c_str());
            } else {
                code = ExitCodeOf(session.Install(line.directory));
            }
        }
    } catch (const std::exception& error) {
        // The progress line is ended first so the error starts on a line of its own.
        console.EndProgressLine();
        if (log) log->Write(std::string("error ") + error.what());
        std::fprintf(stderr, "kuvinstaller: %s\n", error.what());
        code = ExitFailed;
    }
    console.EndProgressLine();
    // This is printed only for a check that found nothing wrong.
    if (line.action == CommandLine::Action::Check && code == ExitInstalled) std::printf("No errors found.\n");
    // Close runs on every path after start-up, including after a thrown error, before the exit
    // code is logged.
    session.Close();
    if (log) log->Write("exit " + std::to_string(code));
    return code;
}

} // namespace core
