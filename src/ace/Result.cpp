/*
 * Gives each error code a short text for people and says whether a failure ends one entry or the
 * whole archive. Both switches cover the enumerators without a default, and a return after each
 * switch catches any value outside them.
 */
#include "ace/Result.h"

namespace kuv::ace {

const char* ErrorCodeName(ErrorCode code) {
    switch (code) {
    case ErrorCode::Ok:
        return "ok";
    case ErrorCode::EndOfArchive:
        return "end of archive";
    case ErrorCode::NotFound:
        return "not found";
    case ErrorCode::CannotOpen:
        return "cannot open";
    case ErrorCode::ReadError:
        return "read error";
    case ErrorCode::NotAce:
        return "not an ACE archive";
    case ErrorCode::DamagedHeader:
        return "damaged header";
    case ErrorCode::DamagedData:
        return "damaged data";
    case ErrorCode::CrcError:
        return "CRC error";
    case ErrorCode::MissingVolume:
        return "missing volume";
    case ErrorCode::Encrypted:
        return "encrypted";
    case ErrorCode::WrongPassword:
        return "wrong password or damaged encrypted entry";
    case ErrorCode::UnsupportedMethod:
        return "unsupported method";
    case ErrorCode::Cancelled:
    // VolumeDeclined shares the text of Cancelled, but ExtentOf makes it end the archive while
    // Cancelled ends only the entry.
    case ErrorCode::VolumeDeclined:
        return "cancelled";
    case ErrorCode::WriteError:
        return "write error";
    case ErrorCode::DiskFull:
        return "disk full";
    case ErrorCode::UnsafePath:
        return "unsafe path";
    case ErrorCode::BadUsage:
        return "bad usage";
    case ErrorCode::OutOfMemory:
        return "out of memory";
    }
    return "unknown error";
}

FailureExtent ExtentOf(ErrorCode code) {
    switch (code) {
    case ErrorCode::NotFound:
    case ErrorCode::CannotOpen:
    case ErrorCode::ReadError:
    case ErrorCode::MissingVolume:
    case ErrorCode::DamagedHeader:
    case ErrorCode::VolumeDeclined:
    case ErrorCode::OutOfMemory:
        return FailureExtent::Archive;
    // Ok and EndOfArchive are given the entry extent, so neither counts as ending the archive.
    case ErrorCode::Ok:
    case ErrorCode::EndOfArchive:
    case ErrorCode::NotAce:
    case ErrorCode::DamagedData:
    case ErrorCode::CrcError:
    case ErrorCode::Encrypted:
    case ErrorCode::WrongPassword:
    case ErrorCode::UnsupportedMethod:
    case ErrorCode::Cancelled:
    case ErrorCode::WriteError:
    case ErrorCode::DiskFull:
    case ErrorCode::UnsafePath:
    case ErrorCode::BadUsage:
        return FailureExtent::Entry;
    }
    // A value outside the enumerators is treated as the wider failure.
    return FailureExtent::Archive;
}

} // namespace kuv::ace
