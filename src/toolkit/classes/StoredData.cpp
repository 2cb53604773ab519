/*
 * Reads the unread tail of a stream into a byte vector, checking the tail against a caller's limit
 * before anything is allocated.
 */
#include "toolkit/classes/StoredData.h"

namespace toolkit {

std::vector<std::uint8_t> ReadRemainder(TStream& stream, std::int64_t limit) {
    const std::int64_t remaining = stream.Size() - stream.Position();
    if (remaining < 0 || remaining > limit) throw EReadError("Stored data block too large");
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(remaining));
    stream.ReadBuffer(bytes);
    return bytes;
}

} // namespace toolkit
