#include "ace/BlockedDecoder.h"

#include "ace/Lz77Run.h"
#include "ace/Result.h"

#include <algorithm>
#include <cstring>

namespace kuv::ace {

namespace {
// Output is made in pieces of about this size, so memory stays small whatever the entry size.
constexpr uint64_t PieceBytes = 1u << 16;
// The longest DELTA block the format's own extractor makes of a run without instructions.
constexpr uint64_t LongestDeltaRunBlock = 65536;
} // namespace

BlockedDecoder::BlockedDecoder(const EntryStream& stream)
    : stream_(stream), bits_(stream.packed), symbols_(bits_) {
    exe_.BeginSegment(ExeFilter::Operands::None, 0);
}

size_t BlockedDecoder::Decode(std::span<uint8_t> out) {
    size_t written = 0;
    while (written < out.size()) {
        if (readyPos_ < ready_.size()) {
            const size_t n = std::min(out.size() - written, ready_.size() - readyPos_);
            std::memcpy(out.data() + written, ready_.data() + readyPos_, n);
            written += n;
            readyPos_ += n;
            continue;
        }
        ready_.clear();
        readyPos_ = 0;
        if (Missing() == 0) {
            // The entry may end with bytes the EXE filter held back; they leave unchanged.
            exe_.Flush(ready_);
            if (ready_.empty()) break;
            continue;
        }
        Produce();
    }
    return written;
}

void BlockedDecoder::Produce() {
    switch (mode_) {
    case BlockedMode::Lz77:
    case BlockedMode::Exe: ProduceLz77(); break;
    case BlockedMode::Delta: ProduceDeltaBlock(); break;
    case BlockedMode::Pic: ProducePicRow(); break;
    default: ProduceSound(); break;
    }
}

bool BlockedDecoder::ReadLz77Bytes(uint64_t count, std::vector<uint8_t>& out) {
    uint64_t got = 0;
    while (got < count) {
        const Lz77Run run = DecodeLz77Run<ModeSymbol::EndsRun>(
            symbols_, pendingMatch_, stream_.window,
            static_cast<size_t>(std::min<uint64_t>(count - got, SIZE_MAX)), Missing());
        out.insert(out.end(), run.bytes, run.bytes + run.size);
        made_ += run.size;
        got += run.size;
        if (run.modeSymbol) return false;
    }
    return true;
}

void BlockedDecoder::ProduceLz77() {
    const size_t start = exe_.Open(ready_);
    const bool modeSymbol = !ReadLz77Bytes(std::min(Missing(), PieceBytes), ready_);
    exe_.Close(ready_, start);
    if (modeSymbol) {
        exe_.EndSegment(ready_);
        Apply(ReadInstruction());
    }
}

void BlockedDecoder::ProduceDeltaBlock() {
    lz77Bytes_.clear();
    std::optional<Instruction> afterBlock;
    if (deltaRunGoesOn_) {
        // A run that went on past its announced block length without an instruction: read the way
        // the format's own extractor reads it, in blocks up to the next instruction, the entry end
        // or the longest block.
        if (!ReadLz77Bytes(std::min(LongestDeltaRunBlock, Missing()), lz77Bytes_))
            afterBlock = ReadInstruction();
    } else {
        const uint64_t wanted = std::min<uint64_t>(deltaLength_, Missing());
        if (!ReadLz77Bytes(wanted, lz77Bytes_)) {
            if (lz77Bytes_.empty()) {
                Apply(ReadInstruction());
                return;
            }
            // An instruction inside a block takes effect once the block is complete.
            afterBlock = ReadInstruction();
            if (!ReadLz77Bytes(wanted - lz77Bytes_.size(), lz77Bytes_))
                Fail(ErrorCode::DamagedData, "second mode instruction inside a DELTA block");
        }
        if (lz77Bytes_.size() != deltaLength_)
            Fail(ErrorCode::DamagedData, "DELTA block runs past the end of the entry");
        // Writers place an instruction after every block. When none follows, the block goes on up
        // to the next instruction, the entry end or the longest block from the start of the run.
        // (The format's own extractor does not read longer announced blocks at all.)
        if (!afterBlock && Missing() != 0 && deltaLength_ <= LongestDeltaRunBlock) {
            const uint64_t room = LongestDeltaRunBlock - deltaLength_;
            if (room != 0 && !ReadLz77Bytes(std::min(room, Missing()), lz77Bytes_))
                afterBlock = ReadInstruction();
            else
                deltaRunGoesOn_ = true;
        }
    }
    if (lz77Bytes_.empty()) {
        Apply(*afterBlock);
        return;
    }
    if (lz77Bytes_.size() < deltaDistance_)
        Fail(ErrorCode::DamagedData, "DELTA block shorter than its planes");
    delta_.Decode(lz77Bytes_, deltaDistance_, ready_);
    if (afterBlock) Apply(*afterBlock);
}

void BlockedDecoder::EmitModelled(size_t first) {
    const std::span<const uint8_t> bytes = std::span<const uint8_t>(ready_).subspan(first);
    stream_.window.Put(bytes);
    made_ += bytes.size();
}

void BlockedDecoder::ProduceSound() {
    if (!soundCallLeft_) {
        // A call makes whole groups of four bytes only.
        soundCallLeft_ = Missing() - Missing() % 4;
        soundIndex_ = 0;
        if (*soundCallLeft_ == 0) Fail(ErrorCode::DamagedData, "SOUND data cannot make the last bytes of the entry");
    }
    const size_t first = ready_.size();
    const auto count = static_cast<size_t>(std::min(PieceBytes, *soundCallLeft_));
    ready_.resize(first + count);
    bool modeSymbol = false;
    const size_t made = sound_->Decode(bits_, soundIndex_, std::span(ready_).subspan(first), modeSymbol);
    ready_.resize(first + made);
    EmitModelled(first);
    soundIndex_ += made;
    *soundCallLeft_ -= made;
    if (modeSymbol) {
        Apply(ReadInstruction());
        return;
    }
    if (*soundCallLeft_ == 0) soundCallLeft_.reset();
}

void BlockedDecoder::ProducePicRow() {
    if (bits_.Read(1) == 0) {
        Apply(ReadInstruction());
        return;
    }
    const std::span<const uint8_t> row = pic_->DecodeRow();
    const auto count = static_cast<size_t>(std::min<uint64_t>(row.size(), Missing()));
    const size_t first = ready_.size();
    ready_.insert(ready_.end(), row.begin(), row.begin() + static_cast<ptrdiff_t>(count));
    EmitModelled(first);
}

BlockedDecoder::Instruction BlockedDecoder::ReadInstruction() {
    Instruction instruction;
    const unsigned mode = bits_.Read(8);
    if (mode > LastBlockedMode) Fail(ErrorCode::DamagedData, "unknown mode in a mode instruction");
    instruction.mode = static_cast<BlockedMode>(mode);
    if (instruction.mode == BlockedMode::Delta) {
        instruction.deltaDistance = bits_.Read(8);
        instruction.deltaLength = bits_.Read(17);
        if (!DeltaFilter::IsValidLayout(instruction.deltaDistance, instruction.deltaLength))
            Fail(ErrorCode::DamagedData, "invalid DELTA block layout");
    } else if (instruction.mode == BlockedMode::Exe) {
        instruction.exeMode = static_cast<uint8_t>(bits_.Read(8));
    }
    return instruction;
}

void BlockedDecoder::Apply(const Instruction& instruction) {
    const bool changed = instruction.mode != mode_;
    switch (instruction.mode) {
    case BlockedMode::Lz77: exe_.BeginSegment(ExeFilter::Operands::None, made_); break;
    case BlockedMode::Exe:
        exe_.BeginSegment(
            instruction.exeMode != 0 ? ExeFilter::Operands::Call32 : ExeFilter::Operands::Call16, made_);
        break;
    default: exe_.Flush(ready_); break;
    }
    soundCallLeft_.reset(); // every instruction ends a SOUND call
    deltaRunGoesOn_ = false;
    if (changed) {
        sound_.reset();
        pic_.reset();
    }
    switch (instruction.mode) {
    case BlockedMode::Delta:
        deltaDistance_ = instruction.deltaDistance;
        deltaLength_ = instruction.deltaLength;
        break;
    case BlockedMode::Pic: if (changed) pic_ = std::make_unique<PicDecoder>(bits_); break;
    case BlockedMode::Sound8:
    case BlockedMode::Sound16:
    case BlockedMode::Sound32A:
    case BlockedMode::Sound32B: if (changed) sound_ = std::make_unique<SoundDecoder>(instruction.mode); break;
    default:
        break;
    }
    mode_ = instruction.mode;
}

} // namespace kuv::ace
