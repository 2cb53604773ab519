#include "engine/StatusCodes.h"

#include "interfaces/UnACE.h"

namespace engine {

using kuv::ace::ErrorCode;

std::int32_t OpenStatusFor(ErrorCode code) {
    switch (code) {
    case ErrorCode::Ok: return ACE_OPEN_OK;
    case ErrorCode::NotFound: return ACE_OPEN_NOT_FOUND;
    case ErrorCode::CannotOpen: return ACE_OPEN_CANNOT_OPEN;
    case ErrorCode::NotAce: return ACE_OPEN_NOT_ACE;
    case ErrorCode::DamagedHeader: return ACE_OPEN_HEADER_BROKEN;
    case ErrorCode::OutOfMemory: return ACE_OPEN_NO_MEMORY;
    // Opening reads only the first volume's headers: anything else it meets is a failure to read.
    case ErrorCode::EndOfArchive:
    case ErrorCode::ReadError:
    case ErrorCode::DamagedData:
    case ErrorCode::CrcError:
    case ErrorCode::MissingVolume:
    case ErrorCode::Encrypted:
    case ErrorCode::WrongPassword:
    case ErrorCode::UnsupportedMethod:
    case ErrorCode::Cancelled:
    case ErrorCode::VolumeDeclined:
    case ErrorCode::WriteError:
    case ErrorCode::DiskFull:
    case ErrorCode::UnsafePath:
    case ErrorCode::BadUsage: return ACE_OPEN_CANNOT_READ;
    }
    return ACE_OPEN_CANNOT_READ;
}

std::int32_t ProcessCodeFor(ErrorCode code, bool stoppedByCaller) {
    switch (code) {
    case ErrorCode::Ok: return ACE_PROCESS_OK;
    case ErrorCode::DiskFull: return ACE_PROCESS_DISK_FULL;
    case ErrorCode::WriteError: return ACE_PROCESS_WRITE_ERROR;
    // The entry's file (or the next volume) cannot be opened, or its name would leave the destination.
    case ErrorCode::NotFound:
    case ErrorCode::CannotOpen:
    case ErrorCode::UnsafePath: return ACE_PROCESS_OPEN_ERROR;
    case ErrorCode::ReadError:
    case ErrorCode::OutOfMemory: return ACE_PROCESS_READ_ERROR;
    // Damaged packed data, a broken header of a later volume or a wrong password fails the entry's
    // check like a bad CRC.
    case ErrorCode::CrcError:
    case ErrorCode::DamagedData:
    case ErrorCode::DamagedHeader:
    case ErrorCode::WrongPassword: return ACE_PROCESS_CRC_ERROR;
    case ErrorCode::Encrypted: return ACE_PROCESS_ENCRYPTED;
    // A compression type that no ACE version defines, or a file in place of the next volume that is
    // not the next volume of this archive.
    case ErrorCode::UnsupportedMethod:
    case ErrorCode::NotAce: return ACE_PROCESS_NOT_ACE;
    case ErrorCode::MissingVolume: return stoppedByCaller ? ACE_PROCESS_CANCELLED : ACE_PROCESS_NOT_ACE;
    case ErrorCode::Cancelled:
    case ErrorCode::VolumeDeclined: return ACE_PROCESS_CANCELLED;
    case ErrorCode::BadUsage: return ACE_PROCESS_WRONG_CONSTANT;
    case ErrorCode::EndOfArchive: return ACE_PROCESS_WRONG_CONSTANT;
    }
    return ACE_PROCESS_READ_ERROR;
}

std::int32_t HeaderCodeFor(ErrorCode code, bool stoppedByCaller) {
    switch (code) {
    case ErrorCode::Ok: return ACE_PROCESS_OK;
    case ErrorCode::EndOfArchive: return ACE_END_OF_ARCHIVE;
    case ErrorCode::NotFound:
    case ErrorCode::CannotOpen: return ACE_PROCESS_OPEN_ERROR;
    case ErrorCode::ReadError:
    case ErrorCode::OutOfMemory: return ACE_PROCESS_READ_ERROR;
    // After the caller declined to go on without a missing volume the listing ends with a code that
    // shows no message of its own: the caller has already told the user.
    case ErrorCode::MissingVolume:
        return stoppedByCaller ? ACE_PROCESS_CANCELLED : ACE_PROCESS_CRC_ERROR;
    case ErrorCode::Cancelled:
    case ErrorCode::VolumeDeclined: return ACE_PROCESS_CANCELLED;
    // A damaged header, or whatever else stops the listing, shows as the entry's check failing.
    case ErrorCode::NotAce:
    case ErrorCode::DamagedHeader:
    case ErrorCode::DamagedData:
    case ErrorCode::CrcError:
    case ErrorCode::Encrypted:
    case ErrorCode::WrongPassword:
    case ErrorCode::UnsupportedMethod:
    case ErrorCode::WriteError:
    case ErrorCode::DiskFull:
    case ErrorCode::UnsafePath:
    case ErrorCode::BadUsage: return ACE_PROCESS_CRC_ERROR;
    }
    return ACE_PROCESS_CRC_ERROR;
}

} // namespace engine
