#pragma once
// COMP_TYPE 0: the packed bytes are the entry's bytes.

#include "ace/Decoder.h"

namespace kuv::ace {

class StoredDecoder : public Decoder {
public:
    explicit StoredDecoder(const EntryStream& stream) : stream_(stream) {}
    size_t Decode(std::span<uint8_t> out) override;

private:
    EntryStream stream_;
    uint64_t produced_ = 0;
};

} // namespace kuv::ace
