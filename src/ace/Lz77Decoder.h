#pragma once
// COMP_TYPE 1: ACE 1.0 LZ77.

#include "ace/Decoder.h"
#include "ace/Lz77Stream.h"

namespace kuv::ace {

class Lz77Decoder : public Decoder {
public:
    explicit Lz77Decoder(const EntryStream& stream)
        : stream_(stream), bits_(stream.packed), symbols_(bits_) {}
    size_t Decode(std::span<uint8_t> out) override;
    std::optional<uint64_t> PackedOffset() const override { return bits_.ConsumedBits() / 8; }

private:
    EntryStream stream_;
    BitReader bits_;
    Lz77Stream symbols_;
    uint64_t produced_ = 0;
    Match pending_{1, 0}; // the rest of a match that did not fit into the last output chunk
};

} // namespace kuv::ace
