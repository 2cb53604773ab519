#include "ace/BlockedEncoder.h"

#include <algorithm>

namespace kuv::ace {

namespace {
// Enough of the entry start to recognise a picture header.
constexpr size_t ProbeBytes = 4096;
// Trials code a chunk alone, so their window need not reach further.
constexpr unsigned TrialWindowBits = 16;
// What leaving one mode for another costs beyond the trial sizes: instruction, fresh codes.
constexpr uint64_t SwitchBits = 400;
constexpr uint8_t Call32Operands = 1;
// A SOUND call makes groups of four bytes.
constexpr size_t SoundGroup = 4;
// Record sizes up to this are looked for in chunks.
constexpr unsigned LongestRecord = 16;
// Differences must beat plain bytes by this factor of entropy before filters are tried.
constexpr double SmoothnessShare = 0.985;

bool IsLz77Family(BlockedMode mode) {
    return mode == BlockedMode::Lz77 || mode == BlockedMode::Exe || mode == BlockedMode::Delta;
}
} // namespace

BlockedEncoder::BlockedEncoder(Lz77Encoder& lz77, CompressionLevel level)
    : lz77_(lz77), trial_(level, TrialWindowBits) {}

void BlockedEncoder::BeginEntry(Lz77Encoder::PackedSink sink, Lz77Encoder::History history) {
    lz77_.BeginEntry(std::move(sink), history);
    current_ = {};
    position_ = 0;
    pending_.clear();
    pendingStart_ = 0;
    probed_ = false;
    picture_.reset();
    exe_ = ExeFilter(ExeFilter::Direction::Encode);
    exe_.BeginSegment(ExeFilter::Operands::None, 0);
    delta_ = DeltaFilter();
    sound_.reset();
    pic_.reset();
    historyIsOriginal_ = true;
    modesUsed_.clear();
}

void BlockedEncoder::Write(std::span<const uint8_t> data) {
    pending_.insert(pending_.end(), data.begin(), data.end());
    Process(false);
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(pendingStart_));
    pendingStart_ = 0;
}

void BlockedEncoder::EndEntry() {
    Process(true);
    pending_.clear();
    pendingStart_ = 0;
    switch (current_.mode) {
    case BlockedMode::Lz77:
    case BlockedMode::Exe:
        // Bytes the filter still holds leave unchanged at the end of the entry.
        scratch_.clear();
        exe_.Flush(scratch_);
        lz77_.Write(scratch_);
        break;
    case BlockedMode::Pic:
    case BlockedMode::Delta: break;
    default:
        sound_->Finish(lz77_.Bits());
        lz77_.Drain();
        break;
    }
    lz77_.EndEntry();
    sound_.reset();
    pic_.reset();
}

void BlockedEncoder::Process(bool entryEnds) {
    while (pendingStart_ < pending_.size()) {
        const std::span<const uint8_t> ahead = std::span(pending_).subspan(pendingStart_);
        if (!probed_) {
            if (ahead.size() < ProbeBytes && !entryEnds) return;
            probed_ = true;
            if (!forced_ || *forced_ == BlockedMode::Pic) picture_ = ProbePicture(ahead.first(std::min(ahead.size(), ProbeBytes)));
        }
        size_t take;
        const bool inPicture = picture_ && position_ >= picture_->begin &&
                               position_ < picture_->begin + uint64_t{picture_->rowBytes} * picture_->rows;
        if (inPicture) {
            const uint64_t regionLeft = picture_->begin + uint64_t{picture_->rowBytes} * picture_->rows - position_;
            const size_t rowsWanted = std::max<size_t>(1, ChunkBytes / picture_->rowBytes);
            const size_t rows = static_cast<size_t>(
                std::min<uint64_t>({rowsWanted, regionLeft / picture_->rowBytes, ahead.size() / picture_->rowBytes}));
            if (rows == 0) {
                if (!entryEnds) return;
                picture_.reset(); // the picture is cut short: the rest is coded like any data
                continue;
            }
            if (rows < rowsWanted && rows * uint64_t{picture_->rowBytes} < regionLeft && !entryEnds) return;
            take = rows * picture_->rowBytes;
            EncodePictureRows(ahead.first(take));
        } else {
            size_t limit = ChunkBytes;
            if (picture_ && position_ < picture_->begin)
                limit = static_cast<size_t>(std::min<uint64_t>(limit, picture_->begin - position_));
            // Until the entry ends a chunk waits for a group of bytes after it, so that a SOUND call
            // never ends with the last 1..3 bytes of the entry still to come (see EncodeGeneral).
            if (ahead.size() < limit + SoundGroup && !entryEnds) return;
            take = std::min(limit, ahead.size());
            EncodeGeneral(ahead.first(take), entryEnds, ahead.size() - take);
        }
        pendingStart_ += take;
    }
}

void BlockedEncoder::EncodePictureRows(std::span<const uint8_t> rows) {
    SwitchTo({BlockedMode::Pic, 0, 0, picture_->rowBytes, picture_->planes});
    for (size_t at = 0; at < rows.size(); at += picture_->rowBytes)
        pic_->EncodeRow(rows.subspan(at, picture_->rowBytes), lz77_.Bits());
    lz77_.Drain();
    lz77_.AddHistory(rows);
    position_ += rows.size();
}

void BlockedEncoder::EncodeGeneral(std::span<const uint8_t> chunk, bool entryEnds, size_t bytesAfter) {
    const Mode mode = Choose(chunk);
    size_t done = 0;
    if (mode.mode == BlockedMode::Delta) {
        // The chunk is one DELTA block with an instruction of its own: extractors that do not cut
        // a run of DELTA data into blocks of the announced length read it as one block only when
        // an instruction (or the entry end) follows each block, and the instruction also ends
        // every match at the block end.
        SwitchTo(mode);
        scratch_.clear();
        delta_.Encode(chunk.first(mode.deltaLength), mode.deltaDistance, scratch_);
        lz77_.Write(scratch_);
        position_ += mode.deltaLength;
        historyIsOriginal_ = false;
        done = mode.deltaLength;
    } else if (IsSoundMode(mode.mode)) {
        // A call makes groups of four bytes; a shorter tail goes to LZ77. A call that has made all
        // the groups the rest of the entry holds ends without reading a mode symbol, so when the
        // entry would end 1..3 bytes after the SOUND data, the call stops one group earlier. Before
        // the entry ends, at least a group follows the chunk (Process).
        done = chunk.size() - chunk.size() % SoundGroup;
        const size_t rest = chunk.size() - done + bytesAfter;
        if (entryEnds && rest > 0 && rest < SoundGroup) done = done >= SoundGroup ? done - SoundGroup : 0;
        if (done != 0) {
            SwitchTo(mode);
            sound_->Encode(chunk.first(done), lz77_.Bits());
            lz77_.Drain();
            lz77_.AddHistory(chunk.first(done));
            position_ += done;
        }
    }
    if (done == chunk.size()) return;
    if (!IsLz77Family(mode.mode) || mode.mode == BlockedMode::Delta) SwitchTo({});
    else SwitchTo(mode);
    const std::span<const uint8_t> rest = chunk.subspan(done);
    if (entryEnds && bytesAfter == 0 && LeavesExeBytesPending(rest)) {
        // Not every extractor outputs bytes still pending when the entry ends: the last byte goes
        // to an LZ77 segment, which the pending bytes lead unchanged.
        EncodeLz77Family(rest.first(rest.size() - 1));
        SwitchTo({});
        EncodeLz77Family(rest.last(1));
        return;
    }
    EncodeLz77Family(rest);
}

bool BlockedEncoder::LeavesExeBytesPending(std::span<const uint8_t> bytes) const {
    if (current_.mode != BlockedMode::Exe || bytes.empty()) return false;
    ExeFilter trial = exe_;
    std::vector<uint8_t> ignored;
    trial.Feed(bytes, ignored);
    trial.EndSegment(ignored);
    return trial.HeldCount() != 0;
}

void BlockedEncoder::EncodeLz77Family(std::span<const uint8_t> bytes) {
    scratch_.clear();
    exe_.Feed(bytes, scratch_);
    if (current_.mode == BlockedMode::Exe && !std::equal(bytes.begin(), bytes.end(), scratch_.begin(), scratch_.end()))
        historyIsOriginal_ = false;
    lz77_.Write(scratch_);
    position_ += bytes.size();
}

BlockedEncoder::Mode BlockedEncoder::Choose(std::span<const uint8_t> chunk) {
    std::vector<Mode> candidates = {Mode{}};
    auto deltaFor = [&](uint32_t distance) {
        return Mode{BlockedMode::Delta, distance, static_cast<uint32_t>(chunk.size() - chunk.size() % distance)};
    };
    if (forced_) {
        switch (*forced_) {
        case BlockedMode::Delta: return chunk.size() >= 4 ? deltaFor(4) : Mode{};
        case BlockedMode::Pic: return Mode{};
        default: return chunk.size() >= 4 || IsLz77Family(*forced_) ? Mode{*forced_} : Mode{};
        }
    }
    if (BranchOpcodeShare(chunk) >= 1.0 / 256) candidates.push_back({BlockedMode::Exe});
    // Samples and tables of records show as bytes that differ less from a byte a few places back
    // than they vary overall; only then are DELTA and SOUND worth a trial.
    const double plain = ByteEntropy(chunk);
    unsigned bestDistance = 0;
    double best = plain * SmoothnessShare;
    for (unsigned distance = 1; distance <= LongestRecord && chunk.size() >= 4 * LongestRecord; ++distance) {
        const double entropy = DifferenceEntropy(chunk, distance);
        if (entropy < best) {
            best = entropy;
            bestDistance = distance;
        }
    }
    if (bestDistance != 0) {
        candidates.push_back(deltaFor(bestDistance));
        for (BlockedMode sound : {BlockedMode::Sound8, BlockedMode::Sound16, BlockedMode::Sound32A, BlockedMode::Sound32B})
            candidates.push_back({sound});
    }
    if (candidates.size() == 1) return candidates.front();
    Mode chosen;
    uint64_t chosenBits = UINT64_MAX;
    for (const Mode& candidate : candidates) {
        uint64_t bits = TrialBits(candidate, chunk);
        if (candidate.mode != current_.mode || candidate.mode == BlockedMode::Delta) bits += SwitchBits;
        if (bits < chosenBits) {
            chosenBits = bits;
            chosen = candidate;
        }
    }
    return chosen;
}

uint64_t BlockedEncoder::TrialBits(const Mode& mode, std::span<const uint8_t> chunk) {
    if (IsSoundMode(mode.mode)) {
        SoundEncoder sound(mode.mode);
        BitWriter bits;
        sound.Encode(chunk, bits);
        sound.Finish(bits);
        return bits.BitCount();
    }
    std::vector<uint8_t> coded;
    if (mode.mode == BlockedMode::Exe) {
        ExeFilter filter(ExeFilter::Direction::Encode);
        filter.BeginSegment(ExeFilter::Operands::Call32, position_);
        filter.Feed(chunk, coded);
        filter.Flush(coded);
    } else if (mode.mode == BlockedMode::Delta) {
        DeltaFilter filter;
        filter.Encode(chunk.first(mode.deltaLength), mode.deltaDistance, coded);
        coded.insert(coded.end(), chunk.begin() + mode.deltaLength, chunk.end());
    } else {
        coded.assign(chunk.begin(), chunk.end());
    }
    uint64_t bytes = 0;
    trial_.BeginEntry([&bytes](std::span<const uint8_t> packed) { bytes += packed.size(); }, Lz77Encoder::History::Reset);
    trial_.Write(coded);
    trial_.EndEntry();
    return bytes * 8;
}

void BlockedEncoder::SwitchTo(const Mode& next) {
    // Every DELTA block starts with its own instruction, even one that repeats the last.
    if (current_ == next && next.mode != BlockedMode::Delta) return;
    // End the current segment and write the instruction where the decoder expects it.
    auto instruction = [&](BitWriter& out) { WriteInstruction(out, next); };
    switch (current_.mode) {
    case BlockedMode::Lz77:
    case BlockedMode::Exe: {
        // Bytes the decoder would hold back at the segment end leave unchanged.
        scratch_.clear();
        exe_.EndSegment(scratch_);
        const bool pending = exe_.HeldCount() != 0;
        exe_.Flush(scratch_);
        lz77_.Write(scratch_);
        if (pending && next.mode != BlockedMode::Lz77 && next.mode != BlockedMode::Exe) {
            // Not every extractor lets bytes an EXE segment leaves pending lead a DELTA, SOUND or
            // PIC segment; an LZ77 segment of no bytes of its own outputs them unchanged first.
            lz77_.WriteModeSymbol([&](BitWriter& out) { WriteInstruction(out, Mode{}); });
            modesUsed_.push_back(BlockedMode::Lz77);
        }
        lz77_.WriteModeSymbol(instruction);
        break;
    }
    case BlockedMode::Delta: lz77_.WriteModeSymbol(instruction); break;
    case BlockedMode::Pic:
        lz77_.Bits().Write(0, 1);
        instruction(lz77_.Bits());
        lz77_.Drain();
        break;
    default:
        sound_->EndWithModeSymbol(lz77_.Bits());
        instruction(lz77_.Bits());
        lz77_.Drain();
        break;
    }
    if (next.mode != current_.mode) {
        sound_.reset();
        if (IsSoundMode(next.mode)) sound_ = std::make_unique<SoundEncoder>(next.mode);
    }
    if (next.mode == BlockedMode::Lz77) exe_.BeginSegment(ExeFilter::Operands::None, position_);
    if (next.mode == BlockedMode::Exe) exe_.BeginSegment(ExeFilter::Operands::Call32, position_);
    current_ = next;
    modesUsed_.push_back(next.mode);
}

void BlockedEncoder::WriteInstruction(BitWriter& out, const Mode& next) {
    out.Write(static_cast<uint32_t>(next.mode), 8);
    switch (next.mode) {
    case BlockedMode::Delta:
        out.Write(next.deltaDistance, 8);
        out.Write(next.deltaLength, 17);
        break;
    case BlockedMode::Exe: out.Write(Call32Operands, 8); break;
    case BlockedMode::Pic:
        pic_ = std::make_unique<PicEncoder>(next.pictureWidth, next.picturePlanes);
        pic_->WriteGeometry(out);
        break;
    default: break;
    }
}

} // namespace kuv::ace
