#pragma once
// The one error type of the ACE library: a code that callers branch on and a message for people.

#include <stdexcept>
#include <string>

namespace kuv::ace {

enum class ErrorCode {
    Ok,
    EndOfArchive,      // ReadHeader found no further entry
    NotFound,          // the archive file does not exist
    CannotOpen,        // it exists but cannot be opened
    ReadError,         // an I/O error while reading
    NotAce,            // no main header found
    DamagedHeader,     // a header is truncated, inconsistent or fails its check value
    DamagedData,       // packed data is corrupt or truncated
    CrcError,          // the entry decoded but its CRC-32 does not match
    MissingVolume,     // the next volume of a set is absent or is not the expected one
    Encrypted,         // the entry is encrypted and no password was given (or follows one in a solid archive)
    WrongPassword,     // an encrypted entry failed its CRC or decoding: a wrong password, or damage
    UnsupportedMethod, // a compression type this build cannot decode
    Cancelled,         // a callback asked to stop
    WriteError,        // the destination could not be written
    DiskFull,          // the destination ran out of space
    UnsafePath,        // the entry name would leave the destination
    BadUsage,          // the API was called out of order
};

const char* ErrorCodeName(ErrorCode code);

struct Result {
    ErrorCode code = ErrorCode::Ok;
    std::string message;

    bool ok() const { return code == ErrorCode::Ok; }
    static Result Success() { return {}; }
    static Result Error(ErrorCode code, std::string message) { return {code, std::move(message)}; }
};

// Thrown deep inside readers and decoders; the public calls catch it and return its Result.
class Failure : public std::runtime_error {
public:
    Failure(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
    ErrorCode code() const { return code_; }
    Result result() const { return {code_, what()}; }

private:
    ErrorCode code_;
};

[[noreturn]] inline void Fail(ErrorCode code, const std::string& message) {
    throw Failure(code, message);
}

} // namespace kuv::ace
