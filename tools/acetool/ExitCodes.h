#pragma once
// acetool's exit codes, one for each kind of failure a script may want to tell apart.

#include "ace/Result.h"

namespace kuv::acetool {

enum ExitCode {
    Success = 0,
    BadUsage = 2,
    Unreadable = 3,
    NotAnArchive = 4,
    Damaged = 5,
    VolumeMissing = 6,
    EncryptedEntry = 7,
    CannotWrite = 8,
    WrongPassword = 9,
};

int ExitCodeFor(ace::ErrorCode code);

// One line on stderr: "acetool: MESSAGE".
void Report(const ace::Result& result);

} // namespace kuv::acetool
