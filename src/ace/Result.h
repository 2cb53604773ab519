#pragma once
// The one error type of the ACE library: a code that callers branch on, a message for people, and
// where damaged data was found. Whether a failure ends one entry or the whole archive follows from
// its code alone (ExtentOf).

#include <cstdint>
#include <optional>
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
    Cancelled,         // the data callback asked to stop; later entries can still be read
    VolumeDeclined,    // the caller declined to go on to the next volume
    WriteError,        // the destination could not be written
    DiskFull,          // the destination ran out of space
    UnsafePath,        // the entry name would leave the destination
    BadUsage,          // the API was called out of order
    OutOfMemory,       // an allocation failed
};

const char* ErrorCodeName(ErrorCode code);

// What a failure puts an end to: the entry being read (later entries can still be read), or the
// whole archive (its volumes cannot be read on, or the caller stopped).
enum class FailureExtent { Entry, Archive };

// The extent of a failure with `code`: failures of the volume layer (opening, reading, headers,
// missing volumes), a declined next volume and a failed allocation end the archive, others one entry.
FailureExtent ExtentOf(ErrorCode code);

struct Result {
    ErrorCode code = ErrorCode::Ok;
    std::string message;
    // For damaged packed data: the offset in the entry's packed bytes (all parts counted) near
    // which decoding failed.
    std::optional<uint64_t> packedOffset;

    bool Ok() const { return code == ErrorCode::Ok; }
    bool EndsArchive() const { return !Ok() && ExtentOf(code) == FailureExtent::Archive; }
    static Result Success() { return {}; }
    static Result Error(ErrorCode code, std::string message) { return {code, std::move(message), std::nullopt}; }
};

// Thrown deep inside readers and decoders; the public calls catch it and return its Result.
class Failure : public std::runtime_error {
public:
    Failure(ErrorCode code, const std::string& message) : std::runtime_error(message), code_(code) {}
    ErrorCode Code() const { return code_; }
    bool EndsArchive() const { return ExtentOf(code_) == FailureExtent::Archive; }
    Result ToResult() const { return {code_, what(), std::nullopt}; }

private:
    ErrorCode code_;
};

[[noreturn]] inline void Fail(ErrorCode code, const std::string& message) {
    throw Failure(code, message);
}

} // namespace kuv::ace
