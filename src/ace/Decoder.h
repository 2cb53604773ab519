#pragma once
// The interface every entry decoder implements, and the factory that picks one by COMP_TYPE.
//
// A decoder takes the entry's packed bytes from a ByteSource (which continues across volumes on
// its own), appends every byte it produces to the archive's Window (which persists across the
// entries of a solid archive, so it is owned by the reader, not by the decoder) and hands output
// out in chunks no larger than the caller's buffer. Its memory is bounded by the window, never by
// the entry size.

#include "ace/ByteSource.h"
#include "ace/Window.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace kuv::ace {

enum class CompressionType : uint8_t { Stored = 0, Lz77 = 1, Blocked = 2 };

struct EntryStream {
    ByteSource& packed;    // the entry's packed bytes, all parts in order
    Window& window;        // already sized for the entry's dictionary
    uint64_t originalSize; // bytes the entry decodes to
};

class Decoder {
public:
    virtual ~Decoder() = default;
    // Writes the next bytes of the entry to the front of `out` (and to the window) and returns
    // how many. While the entry is incomplete and `out` is not empty it returns at least one;
    // it never produces more than originalSize in total. Corrupt or truncated data throws
    // Failure(DamagedData); errors of the source pass through.
    virtual size_t Decode(std::span<uint8_t> out) = 0;
    // How far decoding has read into the entry's packed bytes (all parts counted), to say where
    // damaged data lies; none for entries that are not decoded from a bit stream.
    virtual std::optional<uint64_t> PackedOffset() const { return std::nullopt; }
};

// The decoder for a COMP_TYPE, or null when this build cannot decode it.
std::unique_ptr<Decoder> MakeDecoder(uint8_t compressionType, const EntryStream& stream);

} // namespace kuv::ace
