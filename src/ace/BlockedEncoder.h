#pragma once
// Encodes entries with ACE 2.0 blocked compression (COMP_TYPE 2): the entry is cut into chunks,
// each chunk is coded in the mode that makes it smallest among those its content suggests (LZ77,
// EXE for x86 code, DELTA for tables of records, SOUND for audio samples), and raw pictures found
// by their file header are coded row by row in PIC mode. Modes switch inside an entry wherever the
// content changes. The LZ77 layer and its history are the archive's Lz77Encoder, so stored, LZ77
// and blocked entries of a solid archive share one window.

#include "ace/BlockedMode.h"
#include "ace/ContentProbe.h"
#include "ace/DeltaFilter.h"
#include "ace/ExeFilter.h"
#include "ace/Lz77Encoder.h"
#include "ace/PicEncoder.h"
#include "ace/SoundEncoder.h"

#include <memory>
#include <optional>
#include <vector>

namespace kuv::ace {

class BlockedEncoder {
public:
    // Bytes judged and coded together in one mode (divisible by 1..10, 12, 14, 15 and 16). A chunk
    // coded in DELTA mode is one DELTA block, and extractors take no longer blocks than 65,536 bytes.
    static constexpr size_t ChunkBytes = 65520;
    static_assert(ChunkBytes <= 65536);

    struct Mode {
        BlockedMode mode = BlockedMode::Lz77;
        uint32_t deltaDistance = 0;
        uint32_t deltaLength = 0;
        uint32_t pictureWidth = 0;
        uint32_t picturePlanes = 0;
        bool operator==(const Mode&) const = default;
    };

    BlockedEncoder(Lz77Encoder& lz77, CompressionLevel level);

    void BeginEntry(Lz77Encoder::PackedSink sink, Lz77Encoder::History history);
    void Write(std::span<const uint8_t> data);
    void EndEntry();

    // Forces every chunk into `mode` where it can be used (tests and measurements); nothing: choose.
    void ForceMode(std::optional<BlockedMode> mode) { forced_ = mode; }
    // False when EXE or DELTA segments put other bytes than the entry's own into the history; then
    // the entry must stay compressed even if that does not pay, or a solid archive breaks.
    bool HistoryIsOriginal() const { return historyIsOriginal_; }
    // The modes the last entry switched to, in order.
    const std::vector<BlockedMode>& ModesUsed() const { return modesUsed_; }

private:
    void Process(bool entryEnds);
    void EncodeGeneral(std::span<const uint8_t> chunk, bool entryEnds, size_t bytesAfter);
    void EncodePictureRows(std::span<const uint8_t> rows);
    void EncodeLz77Family(std::span<const uint8_t> bytes);
    // True when the EXE segment, given `bytes` more, would end with bytes pending.
    bool LeavesExeBytesPending(std::span<const uint8_t> bytes) const;
    Mode Choose(std::span<const uint8_t> chunk);
    uint64_t TrialBits(const Mode& mode, std::span<const uint8_t> chunk);
    void SwitchTo(const Mode& next);
    void WriteInstruction(BitWriter& out, const Mode& next);

    Lz77Encoder& lz77_;
    Lz77Encoder trial_;
    std::optional<BlockedMode> forced_;

    Mode current_;
    uint64_t position_ = 0; // entry bytes coded so far
    std::vector<uint8_t> pending_;
    size_t pendingStart_ = 0;
    bool probed_ = false;
    std::optional<PictureLayout> picture_;

    ExeFilter exe_{ExeFilter::Direction::Encode};
    DeltaFilter delta_;
    std::unique_ptr<SoundEncoder> sound_;
    std::unique_ptr<PicEncoder> pic_;
    std::vector<uint8_t> scratch_;
    bool historyIsOriginal_ = true;
    std::vector<BlockedMode> modesUsed_;
};

} // namespace kuv::ace
