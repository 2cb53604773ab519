#pragma once
// The compressing encoder an archive writer runs its entries through: ACE 1.0 LZ77, or the ACE 2.0
// blocked modes over it. One solid history serves every entry of an archive.

#include "ace/CompressionLevel.h"
#include "ace/Decoder.h"
#include "ace/Lz77Encoder.h"

#include <cstdint>
#include <memory>
#include <span>

namespace kuv::ace {

class EntryEncoder {
public:
    // Blocked modes when `blocked`, LZ77 otherwise; windowBits as for Lz77Encoder.
    static std::unique_ptr<EntryEncoder> Make(bool blocked, CompressionLevel level, unsigned windowBits);
    virtual ~EntryEncoder() = default;

    // The compression type the file headers name.
    virtual CompressionType Type() const = 0;

    virtual void BeginEntry(Lz77Encoder::PackedSink sink, Lz77Encoder::History history) = 0;
    virtual void Write(std::span<const uint8_t> data) = 0;
    virtual void EndEntry() = 0;

    // Whether the history now ends with the last entry's own bytes: only then may a solid archive
    // store that entry uncompressed instead, as a reader's history would hold the same bytes.
    virtual bool HistoryIsEntry() const = 0;
    // Adds the bytes of an entry kept uncompressed to the history.
    virtual void AddHistory(std::span<const uint8_t> data) = 0;
};

} // namespace kuv::ace
