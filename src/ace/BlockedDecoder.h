#pragma once
// COMP_TYPE 2: ACE 2.0 blocked compression. An LZ77 stream whose mode instructions switch between
// plain LZ77, the EXE and DELTA filters over LZ77 output, the SOUND predictors and the PIC model.

#include "ace/BlockedMode.h"
#include "ace/Decoder.h"
#include "ace/DeltaFilter.h"
#include "ace/ExeFilter.h"
#include "ace/Lz77Stream.h"
#include "ace/PicDecoder.h"
#include "ace/SoundDecoder.h"

#include <memory>
#include <optional>
#include <vector>

namespace kuv::ace {

class BlockedDecoder : public Decoder {
public:
    explicit BlockedDecoder(const EntryStream& stream);
    size_t Decode(std::span<uint8_t> out) override;
    std::optional<uint64_t> PackedOffset() const override { return bits_.ConsumedBits() / 8; }

private:
    struct Instruction {
        BlockedMode mode = BlockedMode::Lz77;
        uint32_t deltaDistance = 0;
        uint32_t deltaLength = 0;
        uint8_t exeMode = 0;
    };

    // Each makes output or reads a mode instruction, and always consumes packed bits.
    void Produce();
    void ProduceLz77();
    void ProduceDeltaBlock();
    void ProduceSound();
    void ProducePicRow();

    Instruction ReadInstruction();
    void Apply(const Instruction& instruction);
    // Appends up to `count` LZ77 bytes to `out` and the window; false when a mode symbol came first.
    bool ReadLz77Bytes(uint64_t count, std::vector<uint8_t>& out);
    // Makes the bytes of ready_ from `first` on entry bytes and history.
    void EmitModelled(size_t first);
    uint64_t Missing() const { return stream_.originalSize - made_; }

    EntryStream stream_;
    BitReader bits_;
    Lz77Stream symbols_;
    Match pendingMatch_{1, 0}; // the rest of a match that went beyond the last request
    uint64_t made_ = 0;        // entry bytes made by any mode, also those the EXE filter still holds
    BlockedMode mode_ = BlockedMode::Lz77;

    ExeFilter exe_{ExeFilter::Direction::Decode};
    DeltaFilter delta_;
    uint32_t deltaDistance_ = 1;
    uint32_t deltaLength_ = 1;
    bool deltaRunGoesOn_ = false; // the DELTA run went past a block without an instruction
    std::unique_ptr<SoundDecoder> sound_;
    std::optional<uint64_t> soundCallLeft_; // bytes the current SOUND call may still make
    uint64_t soundIndex_ = 0;
    std::unique_ptr<PicDecoder> pic_;

    std::vector<uint8_t> lz77Bytes_;
    std::vector<uint8_t> ready_; // output made but not yet handed out
    size_t readyPos_ = 0;
};

} // namespace kuv::ace
