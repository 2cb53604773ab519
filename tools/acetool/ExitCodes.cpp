/*
 * Turns the library's error codes into acetool's exit codes and prints a Result as one line on
 * stderr. ExitCodeFor groups related errors under a shared code, and Report adds the packed-data
 * offset when the Result carries one.
 */
#include "ExitCodes.h"

#include <cstdio>

namespace kuv::acetool {

using ace::ErrorCode;

// EndOfArchive maps to Success because it is how a read loop stops once every entry has been read.
int ExitCodeFor(ErrorCode code) {
    switch (code) {
    case ErrorCode::Ok:
    case ErrorCode::EndOfArchive:
        return Success;
    case ErrorCode::NotFound:
    case ErrorCode::CannotOpen:
    case ErrorCode::ReadError:
    case ErrorCode::OutOfMemory:
        return Unreadable;
    case ErrorCode::NotAce:
        return NotAnArchive;
    case ErrorCode::MissingVolume:
        return VolumeMissing;
    case ErrorCode::Encrypted:
        return EncryptedEntry;
    case ErrorCode::WrongPassword:
        return WrongPassword;
    case ErrorCode::WriteError:
    case ErrorCode::DiskFull:
        return CannotWrite;
    case ErrorCode::BadUsage:
        return BadUsage;
    case ErrorCode::DamagedHeader:
    case ErrorCode::DamagedData:
    case ErrorCode::CrcError:
    case ErrorCode::UnsupportedMethod:
    case ErrorCode::UnsafePath:
    case ErrorCode::Cancelled:
    case ErrorCode::VolumeDeclined:
        return Damaged;
    }
    // A value outside the listed enumerators falls out of the switch and is reported as Damaged.
    return Damaged;
}

void Report(const ace::Result& result) {
    if (result.packedOffset)
        std::fprintf(stderr, "acetool: %s (at byte %llu of its packed data)\n", result.message.c_str(),
                     static_cast<unsigned long long>(*result.packedOffset));
    else
        std::fprintf(stderr, "acetool: %s\n", result.message.c_str());
}

} // namespace kuv::acetool
