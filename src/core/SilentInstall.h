#pragma once

#include "core/CommandLine.h"

namespace core {

// Runs what the command line asks for without a window (Silent, List, Check, Help, Version, Usage):
// the start-up without music, then the install, listing or check, then the close. Boxes go with
// their text to standard error and to the log; progress goes to standard output, as one line
// rewritten in place on a terminal and one line per entry otherwise. Returns the exit code.
int RunWithoutWindow(const CommandLine& line, const char* version);

} // namespace core
