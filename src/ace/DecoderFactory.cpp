/*
 * Picks the decoder class for a COMP_TYPE byte and builds it over the caller's EntryStream.
 */
#include "ace/BlockedDecoder.h"
#include "ace/Decoder.h"
#include "ace/Lz77Decoder.h"
#include "ace/StoredDecoder.h"

namespace kuv::ace {

std::unique_ptr<Decoder> MakeDecoder(uint8_t compressionType, const EntryStream& stream) {
    switch (static_cast<CompressionType>(compressionType)) {
    case CompressionType::Stored: return std::make_unique<StoredDecoder>(stream);
    case CompressionType::Lz77: return std::make_unique<Lz77Decoder>(stream);
    case CompressionType::Blocked: return std::make_unique<BlockedDecoder>(stream);
    }
    // Values that match no case, 3 and above, yield null.
    return nullptr;
}

} // namespace kuv::ace
