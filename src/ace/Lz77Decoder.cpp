#include "ace/Lz77Decoder.h"

#include "ace/Result.h"

namespace kuv::ace {

size_t Lz77Decoder::Decode(std::span<uint8_t> out) {
    Window& window = stream_.window;
    size_t written = 0;
    while (written < out.size() && produced_ < stream_.originalSize) {
        if (pending_.length > 0) {
            const uint8_t byte = window.Back(pending_.distance);
            window.Put(byte);
            out[written++] = byte;
            ++produced_;
            --pending_.length;
            continue;
        }
        const unsigned symbol = symbols_.NextSymbol();
        if (symbol < Lz77Stream::FirstCachedSymbol) {
            const auto byte = static_cast<uint8_t>(symbol);
            window.Put(byte);
            out[written++] = byte;
            ++produced_;
        } else if (symbol <= Lz77Stream::LastDistanceSymbol) {
            const Match match = symbols_.ReadMatch(symbol);
            if (!window.CanReach(match.distance)) Fail(ErrorCode::DamagedData, "match reaches before the data");
            if (match.length > stream_.originalSize - produced_)
                Fail(ErrorCode::DamagedData, "match runs past the end of the entry");
            pending_ = match;
        } else {
            Fail(ErrorCode::DamagedData, "mode instruction in an ACE 1.0 entry");
        }
    }
    return written;
}

} // namespace kuv::ace
