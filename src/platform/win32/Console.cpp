/*
 * Console handling for the Windows build. A program with no console of its own reconnects its
 * standard output and standard error to the console of the process that started it. Ctrl+C,
 * Ctrl+Break and closing the console set a flag instead of ending the process, and the program
 * checks that flag through StopRequested.
 */
#include "platform/Console.h"

#include "platform/win32/WindowsApi.h"

#include <atomic>
#include <io.h>

namespace platform {

namespace {

// Atomic because the system calls the control handler on a thread of its own, while StopRequested
// reads the flag from the program's threads.
std::atomic<bool> stopRequested{false};

BOOL WINAPI RememberStop(DWORD event) {
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
    case CTRL_CLOSE_EVENT:
        stopRequested.store(true);
        // Returning TRUE marks the event as handled, so the next handler in the chain, by default
        // one that ends the process, does not run; any other event goes on to that handler.
        return TRUE;
    default: return FALSE;
    }
}

// True when the standard handle leads nowhere (a GUI program started from a console).
bool Unconnected(DWORD which) {
    const HANDLE handle = ::GetStdHandle(which);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE || ::GetFileType(handle) == FILE_TYPE_UNKNOWN;
}

} // namespace

void AttachParentConsole() {
    const bool output = Unconnected(STD_OUTPUT_HANDLE);
    const bool error = Unconnected(STD_ERROR_HANDLE);
    // A stream that already leads somewhere, such as a file or pipe it was redirected to, is kept;
    // only unconnected streams are reopened.
    if (!output && !error) return;
    // This fails when the parent has no console, and the streams are then left as they are.
    if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
    std::FILE* reopened = nullptr;
    if (output) ::freopen_s(&reopened, "CONOUT$", "w", stdout);
    if (error) ::freopen_s(&reopened, "CONOUT$", "w", stderr);
}

bool IsTerminal(std::FILE* stream) { return ::_isatty(::_fileno(stream)) != 0; }

void CatchStopSignals() { ::SetConsoleCtrlHandler(RememberStop, TRUE); }

bool StopRequested() { return stopRequested.load(); }

} // namespace platform
