#include "platform/Console.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace platform {

namespace {

std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

extern "C" void RememberStop(int) { stopRequested.store(true); }

} // namespace

void AttachParentConsole() {}

bool IsTerminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

void CatchStopSignals() {
    struct sigaction action {};
    action.sa_handler = RememberStop;
    sigemptyset(&action.sa_mask);
    // Interrupted reads and writes start again: the install stops at its next data report instead.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

bool StopRequested() { return stopRequested.load(); }

} // namespace platform
