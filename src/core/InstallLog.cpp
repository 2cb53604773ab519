/*
 * Appends timestamped lines to one run's log. LoggedProgress copies the volumes, entries,
 * explanations and boxes of an install into that log, and passes every call on to the progress
 * that is shown.
 */
#include "core/InstallLog.h"

#include "platform/StdioFile.h"

#include <cerrno>
#include <cstdio>
#include <chrono>
#include <ctime>
#include <system_error>

namespace core {

namespace {

std::string Timestamp() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Only the milliseconds past the whole second are kept; 5 ms past gives ".005" after the 19
    // characters that strftime writes.
    const auto milliseconds = duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    // One thread: localtime's shared result is safe here.
    const std::tm* local = std::localtime(&seconds);
    char text[32];
    const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", local);
    // Appended where strftime stopped, inside the same 32-byte buffer.
    std::snprintf(text + length, sizeof text - length, ".%03d", static_cast<int>(milliseconds));
    return text;
}

} // namespace

InstallLog::InstallLog(const std::string& path) : file_(platform::OpenStdioFile(path.c_str(), "ab")) {
    if (!file_) throw std::system_error(errno, std::generic_category(), "cannot open the log " + path);
}

void InstallLog::Write(std::string_view text) {
    std::string line = Timestamp() + ' ';
    for (char c : text) {
        // Escaping CR and LF keeps each entry on a single line of the file.
        if (c == '\r') line += "\\r";
        else if (c == '\n') line += "\\n";
        else line += c;
    }
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), file_.get());
    // Flushed after every line, so each entry reaches the file before any crash or kill.
    std::fflush(file_.get());
}

void LoggedProgress::VolumeOpened(const std::string& path) {
    log_.Write("volume " + path);
    shown_.VolumeOpened(path);
}

void LoggedProgress::EntryWritten(const std::string& name) {
    log_.Write("written " + name);
    shown_.EntryWritten(name);
}

void LoggedProgress::Explain(const std::string& text) {
    log_.Write("detail " + text);
    shown_.Explain(text);
}

void LoggedProgress::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
    // The line is written before the box, which waits for the user to dismiss it.
    log_.Write("message " + caption + ": " + text);
    shown_.ShowMessage(text, caption, icon);
}

} // namespace core
