/*
 * Holds the password for encrypted entries and fills it from a command-line argument, a file's
 * first line, or a terminal prompt without echo. Take and ReadFile set known_, and Supply asks the
 * terminal only while known_ is false, then gives password_ to the archive for each encrypted
 * entry. Old contents and temporary buffers are wiped with ace::Wipe as values are replaced. A
 * signal handler shares savedTerminal and echoOff with the prompt, so a signal that ends the
 * process during the prompt first turns echo back on.
 */
#include "Password.h"

#include "ace/Wipe.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace kuv::acetool {

using ace::ErrorCode;
using ace::Result;

namespace {

// The first line of a file, without its line end.
Result ReadPasswordFile(const char* path, std::string& password) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Result::Error(errno == ENOENT ? ErrorCode::NotFound : ErrorCode::CannotOpen,
                             std::string("cannot open the password file ") + path + ": " +
                                 std::strerror(errno));
    char buffer[256];
    password.reserve(sizeof buffer);
    ssize_t count;
    while ((count = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) break;
        password.append(buffer, static_cast<size_t>(count));
        if (password.find('\n') != std::string::npos) break;
    }
    // errno is saved before close can change it, so the message names the read's own error.
    const int error = errno;
    ::close(fd);
    ace::Wipe(std::as_writable_bytes(std::span(buffer)));
    if (count < 0)
        return Result::Error(ErrorCode::ReadError, std::string("cannot read the password file ") + path +
                                                       ": " + std::strerror(error));
    // Bytes from the first line end onward are zeroed before the resize so the dropped text is
    // overwritten; for "pw\r\nrest", end is 2 and the result is "pw".
    const size_t end = password.find_first_of("\r\n");
    if (end != std::string::npos)
        std::fill(password.begin() + static_cast<ptrdiff_t>(end), password.end(), '\0');
    // With no line end, end is npos and min keeps the whole text.
    password.resize(std::min(end, password.size()));
    return Result::Success();
}

// The terminal's settings while echo is off, restored by a signal that ends the program meanwhile.
termios savedTerminal;
volatile std::sig_atomic_t echoOff = 0;

void RestoreEchoAndDie(int signal) {
    if (echoOff) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    // Resetting the default action and raising again lets the process end the way the signal
    // normally ends it.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// Reads one line from the terminal on standard input with echo off. The prompt comes once echo is
// off, since turning it off discards what was typed before.
std::string AskWithoutEcho(const std::string& prompt) {
    // When standard input has no terminal settings, nothing is read and the result is empty.
    if (::tcgetattr(STDIN_FILENO, &savedTerminal) != 0) return {};
    termios quiet = savedTerminal;
    quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    quiet.c_lflag |= ECHONL;
    const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
    for (int signal : signals) std::signal(signal, RestoreEchoAndDie);
    echoOff = 1;
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    std::fprintf(stderr, "%s", prompt.c_str());
    std::fflush(stderr);
    std::string line;
    line.reserve(256); // fewer copies of a growing password left behind in freed memory
    char c;
    ssize_t count;
    while ((count = ::read(STDIN_FILENO, &c, 1)) != 0) {
        if (count < 0 && errno == EINTR) continue;
        if (count < 0 || c == '\n') break;
        line += c;
    }
    ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &savedTerminal);
    echoOff = 0;
    for (int signal : signals) std::signal(signal, SIG_DFL);
    return line;
}

} // namespace

Password::~Password() {
    ace::Wipe(password_);
}

void Password::Take(char* argument) {
    ace::Wipe(password_);
    password_ = argument;
    ace::Wipe(std::as_writable_bytes(std::span(argument, std::strlen(argument))));
    known_ = true;
}

Result Password::ReadFile(const char* path) {
    ace::Wipe(password_);
    password_.clear();
    const Result read = ReadPasswordFile(path, password_);
    known_ = read.Ok();
    return read;
}

void Password::Supply(ace::Archive& archive, const ace::EntryInfo& entry, const char* archivePath) {
    if (!entry.IsEncrypted()) return;
    // With no terminal and no password given, the empty password_ is passed on and known_ stays
    // false, so each later encrypted entry checks again.
    if (!known_ && ::isatty(STDIN_FILENO) == 1) {
        password_ = AskWithoutEcho(std::string("password for ") + archivePath + ": ");
        known_ = true;
    }
    archive.SetPassword(password_);
}

} // namespace kuv::acetool
