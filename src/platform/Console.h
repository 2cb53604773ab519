#pragma once
// The console an unattended install reports to, and the signals that stop it.

#include <cstdio>

namespace platform {

// Whether the command line takes the Windows forms of the options too (/SILENT, /DIR=...).
#ifdef _WIN32
inline constexpr bool SlashOptions = true;
#else
inline constexpr bool SlashOptions = false;
#endif

// A program without a console of its own (a Windows GUI program) writes to the console it was
// started from, when there is one; standard streams that already lead somewhere stay. Nothing on
// systems where every program has its standard streams.
void AttachParentConsole();

// True when stream is a terminal (a console), where a line may be rewritten in place.
bool IsTerminal(std::FILE* stream);

// From now on a stop request (SIGINT or SIGTERM; Ctrl+C, Ctrl+Break or closing the console on
// Windows) does not end the program but is remembered for StopRequested.
void CatchStopSignals();
bool StopRequested();

} // namespace platform
