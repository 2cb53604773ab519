#pragma once

#include "core/InstallProgress.h"
#include "platform/StdioFile.h"

#include <string>
#include <string_view>

namespace core {

// A log of one run of the installer: a file of timestamped lines, each written through to the system
// as it comes, so that what happened up to a crash or a kill is there. Messages keep their text;
// a line break inside one ('\r') is written as the two characters "\r".
class InstallLog {
public:
    // Opens path for appending, creating it. Throws std::system_error when it cannot be opened.
    explicit InstallLog(const std::string& path);
    InstallLog(const InstallLog&) = delete;
    InstallLog& operator=(const InstallLog&) = delete;

    // One line: "YYYY-MM-DD HH:MM:SS.mmm " and the text.
    void Write(std::string_view text);

private:
    platform::StdioFile file_;
};

// Shows an install through another InstallProgress and writes what matters to a log on the way:
// each volume opened, each entry written, each box with its caption and text, and the explanations.
class LoggedProgress : public InstallProgress {
public:
    LoggedProgress(InstallProgress& shown, InstallLog& log) : shown_(shown), log_(log) {}

    void InstallStarted() override { shown_.InstallStarted(); }
    void ShowEntry(const std::string& name) override { shown_.ShowEntry(name); }
    void ShowVolume(const std::string& fileName) override { shown_.ShowVolume(fileName); }
    void ShowEntryProgress(int percentage) override { shown_.ShowEntryProgress(percentage); }
    void ShowTotalProgress(int percentage) override { shown_.ShowTotalProgress(percentage); }
    void VolumeOpened(const std::string& path) override;
    void EntryWritten(const std::string& name) override;
    void Explain(const std::string& text) override;
    void ReturnToStart() override { shown_.ReturnToStart(); }
    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
    void ProcessMessages() override { shown_.ProcessMessages(); }

private:
    InstallProgress& shown_;
    InstallLog& log_;
};

} // namespace core
