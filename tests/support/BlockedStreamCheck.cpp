/*
 * Walks the packed stream of blocked entries without keeping their output, and records the first
 * rule break as a fault. Walker reads symbols through a BitReader and an Lz77Stream layered on the
 * packed bytes. It keeps the shared Window current, so that matches and later solid entries see
 * the right history, and it switches handlers on each mode instruction. CheckBlockedArchive joins
 * split entries across volumes, decodes stored and LZ77 entries into the history, and walks each
 * blocked entry in archive order.
 */
#include "support/BlockedStreamCheck.h"

#include "ace/BitReader.h"
#include "ace/BlockHeaders.h"
#include "ace/Decoder.h"
#include "ace/Lz77Stream.h"
#include "ace/PicDecoder.h"
#include "ace/Result.h"
#include "ace/SoundDecoder.h"
#include "ace/VolumeNames.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

namespace kuv::ace::testing {

namespace {

// The DELTA length field has 17 bits, so it could hold up to 131071; the check allows only
// 1..65536.
constexpr uint32_t LongestDeltaBlock = 65536;
// The x86 opcodes for CALL and JMP with a 32-bit displacement, the bytes the EXE scan looks for.
constexpr uint8_t Call = 0xE8;
constexpr uint8_t Jump = 0xE9;

// Stops the walk at the first fault: what follows could not be read with certainty.
struct Stop {
    std::string fault;
};

// Run drives the walk until made_ reaches the entry size, and the handlers throw Stop at the first
// rule break.
class Walker {
public:
    // bits_ is declared before symbols_, so it is built first and the symbol reader wraps a ready
    // bit reader.
    Walker(ByteSource& packed, Window& window, uint64_t size, BlockedStreamReport& report)
        : bits_(packed), symbols_(bits_), window_(window), size_(size), report_(report) {}

    void Run() {
        while (made_ < size_) {
            switch (mode_) {
            case BlockedMode::Lz77:
            case BlockedMode::Exe:
                Lz77Segment();
                break;
            case BlockedMode::Delta:
                DeltaBlock();
                break;
            case BlockedMode::Pic:
                PicRow();
                break;
            // Every mode other than LZ77, EXE, DELTA and PIC is walked as a SOUND mode.
            default:
                SoundCall();
                break;
            }
        }
        // Passing no next mode makes any byte still pending from a final EXE segment a fault.
        EndExeSegment(std::nullopt);
    }

private:
    enum class Step { Bytes, Instruction };

    // Decodes the next main symbol: its bytes go to the history; a mode symbol is left to the caller.
    Step NextLz77(uint64_t& produced) {
        Lz77Stream::State state = symbols_.Save();
        const unsigned symbol = symbols_.NextSymbol(state);
        // Restore writes the advanced state back on every path, so after a mode symbol Instruction
        // reads the bits that follow it.
        symbols_.Restore(state);
        if (symbol == Lz77Stream::ModeSymbol) return Step::Instruction;
        if (symbol < Lz77Stream::FirstCachedSymbol) {
            Put(static_cast<uint8_t>(symbol));
            produced = 1;
            return Step::Bytes;
        }
        const Match match = symbols_.ReadMatch(state, symbol);
        symbols_.Restore(state);
        // A match must stay inside the known history and inside the entry: with 3 bytes left, a
        // match of length 4 stops the walk.
        if (!window_.CanReach(match.distance)) throw Stop{"match reaches before the history"};
        if (match.length > size_ - made_) throw Stop{"match runs past the entry end"};
        for (uint32_t i = 0; i < match.length; ++i) Put(window_.Back(match.distance));
        produced = match.length;
        return Step::Bytes;
    }

    void Put(uint8_t byte) {
        window_.Put(byte);
        // The EXE scan needs the segment's bytes, so they are kept as well as put into the
        // history.
        if (mode_ == BlockedMode::Exe) exeBytes_.push_back(byte);
        ++made_;
    }

    void Lz77Segment() {
        uint64_t produced = 0;
        if (NextLz77(produced) == Step::Instruction) Instruction();
    }

    void DeltaBlock() {
        uint64_t block = 0;
        // With a block length of 8, five literals and then a match of 4 leave the loop at 9, and
        // the check after the loop rejects that.
        while (block < deltaLength_) {
            if (made_ == size_) throw Stop{"the entry ends inside a DELTA block"};
            uint64_t produced = 0;
            if (NextLz77(produced) == Step::Instruction) {
                // An instruction may only come before a block starts; the new mode then takes over
                // and no block is counted.
                if (block != 0) throw Stop{"mode instruction inside a DELTA block"};
                Instruction();
                return;
            }
            block += produced;
        }
        if (block > deltaLength_) throw Stop{"LZ77 match runs past the end of a DELTA block"};
        ++report_.deltaBlocks;
        // The entry may end exactly at a block end; otherwise the next symbol must be a mode
        // instruction, even one that repeats DELTA.
        if (made_ == size_) return;
        uint64_t produced = 0;
        if (NextLz77(produced) != Step::Instruction)
            throw Stop{"DELTA block without an instruction after it"};
        Instruction();
    }

    void SoundCall() {
        // Only whole groups of four are asked for: with 10 bytes left, callBytes is 8.
        const uint64_t callBytes = (size_ - made_) - (size_ - made_) % 4;
        if (callBytes == 0) throw Stop{"SOUND mode with fewer than four bytes missing"};
        for (uint64_t index = 0; index < callBytes; ++index) {
            const std::optional<uint8_t> sample = sound_->Next(bits_, index);
            if (!sample) {
                Instruction();
                return;
            }
            Put(*sample);
        }
        // A call that runs through all of callBytes must finish the entry; in the example above 2
        // bytes would still be missing.
        if (made_ != size_)
            throw Stop{"SOUND call makes its last group with 1..3 bytes of the entry missing"};
    }

    void PicRow() {
        // Each row starts with one flag bit: 0 announces a mode instruction, 1 a decoded row.
        if (bits_.Read(1) == 0) {
            Instruction();
            return;
        }
        const std::span<const uint8_t> row = pic_->DecodeRow();
        // The last row is cut to what the entry still lacks: a 100-byte row with 30 bytes left
        // puts 30.
        const uint64_t count = std::min<uint64_t>(row.size(), size_ - made_);
        for (uint64_t i = 0; i < count; ++i) Put(row[i]);
    }

    void Instruction() {
        const unsigned number = bits_.Read(8);
        if (number > LastBlockedMode) throw Stop{"unknown mode " + std::to_string(number)};
        const auto next = static_cast<BlockedMode>(number);
        // This call must come before mode_ changes, because it checks the outgoing mode and needs
        // the incoming one to judge any pending bytes.
        EndExeSegment(next);
        ++report_.segments[number];
        const bool changed = next != mode_;
        if (next == BlockedMode::Delta) {
            // DELTA carries an 8-bit plane count and a 17-bit length; with 3 planes a length of 12
            // passes and 13 is refused.
            const uint32_t distance = bits_.Read(8);
            const uint32_t length = bits_.Read(17);
            if (distance == 0) throw Stop{"DELTA with no planes"};
            if (length == 0 || length > LongestDeltaBlock)
                throw Stop{"DELTA block length " + std::to_string(length) + " outside 1..65536"};
            if (length % distance != 0) throw Stop{"DELTA block length not a multiple of its planes"};
            deltaLength_ = length;
        } else if (next == BlockedMode::Exe) {
            // A nonzero value makes the EXE scan step over a CALL as 5 bytes instead of 3.
            exeMode_ = bits_.Read(8);
        } else if (next == BlockedMode::Pic && changed) {
            // The PIC and SOUND decoders are made only on a change of mode, so their state carries
            // over when the same mode is given again.
            pic_ = std::make_unique<PicDecoder>(bits_);
        } else if (IsSoundMode(next) && changed) {
            sound_ = std::make_unique<SoundDecoder>(next);
        }
        mode_ = next;
    }

    // The EXE rule at a segment end: bytes from the first CALL or JMP opcode after the place where
    // the decision loop stopped are withheld from output until the next segment.
    void EndExeSegment(std::optional<BlockedMode> next) {
        if (mode_ != BlockedMode::Exe) return;
        const size_t n = exeBytes_.size();
        size_t i = 0;
        // The loop decides at each position that has at least five bytes from it onwards, and
        // stops at the first position that has fewer.
        while (i + 4 < n) {
            if (exeBytes_[i] == Call && exeMode_ != 0)
                i += 5;
            else if (exeBytes_[i] == Call || exeBytes_[i] == Jump)
                i += 3;
            else
                ++i;
        }
        size_t pending = 0;
        // Ten bytes with a CALL only at index 8 stop the loop at 6, so the search starts at 7,
        // finds the CALL and leaves 2 bytes pending.
        for (size_t t = i + 1; t < n; ++t) {
            if (exeBytes_[t] == Call || exeBytes_[t] == Jump) {
                pending = n - t;
                break;
            }
        }
        exeBytes_.erase(exeBytes_.begin(), exeBytes_.end() - static_cast<std::ptrdiff_t>(pending));
        if (pending == 0) return;
        if (!next) throw Stop{"EXE segment leaves bytes pending at the entry end"};
        if (*next != BlockedMode::Lz77 && *next != BlockedMode::Exe)
            throw Stop{"EXE segment leaves bytes pending before a DELTA, SOUND or PIC segment"};
        // Pending bytes stay at the front of exeBytes_ when an EXE segment follows, so its scan
        // starts with them.
        if (*next == BlockedMode::Lz77) exeBytes_.clear(); // an LZ77 segment outputs them unchanged
    }

    BitReader bits_;
    Lz77Stream symbols_;
    Window& window_;
    const uint64_t size_;
    BlockedStreamReport& report_;
    uint64_t made_ = 0;
    BlockedMode mode_ = BlockedMode::Lz77;
    uint32_t deltaLength_ = 1;
    uint32_t exeMode_ = 0;
    std::vector<uint8_t> exeBytes_; // the current EXE segment's bytes, pending ones first
    std::unique_ptr<SoundDecoder> sound_;
    std::unique_ptr<PicDecoder> pic_;
};

// A file that cannot be opened reads as empty.
std::vector<uint8_t> ReadWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PackedEntry {
    FileHeader header;
    std::vector<uint8_t> packed; // all parts
};

// The entries of every volume of the set, split entries joined.
std::vector<PackedEntry> ReadEntries(const std::string& first, std::vector<std::string>& faults) {
    std::vector<PackedEntry> entries;
    std::string path = first;
    while (true) {
        const std::vector<uint8_t> volume = ReadWhole(path);
        bool continues = false;
        size_t at = 0;
        // Bytes 2..3 of each block prefix give the header size, little-endian: 0x10 0x01 means 272
        // header bytes.
        while (at + 4 <= volume.size()) {
            const size_t headSize = volume[at + 2] | volume[at + 3] << 8;
            if (at + 4 + headSize > volume.size()) {
                faults.push_back(path + ": header past the end of the volume");
                return entries;
            }
            const std::span<const uint8_t> head = std::span(volume).subspan(at + 4, headSize);
            const BlockHeader block = ParseBlockHeader(head);
            at += 4 + headSize;
            if (block.type == block_type::File32 || block.type == block_type::File64) {
                const FileHeader file = ParseFileHeader(head);
                const auto data = std::span(volume).subspan(at, static_cast<size_t>(file.packedSize));
                // A continued part is appended to the entry before it, so a split entry becomes
                // one packed stream.
                if ((file.flags & file_flag::ContinuedFromPrevious) != 0 && !entries.empty())
                    entries.back().packed.insert(entries.back().packed.end(), data.begin(), data.end());
                else
                    entries.push_back({file, {data.begin(), data.end()}});
                // Only the last block of a volume decides whether the set goes on.
                continues = (file.flags & file_flag::ContinuesInNext) != 0;
            } else {
                continues = false;
            }
            // The position moves past the block by addSize, not by packedSize.
            at += static_cast<size_t>(block.addSize);
        }
        if (!continues) return entries;
        const std::vector<std::string> names = NextVolumeNames(path, first);
        auto found = std::find_if(names.begin(), names.end(),
                                  [](const std::string& name) { return std::filesystem::exists(name); });
        if (found == names.end()) {
            faults.push_back(path + ": next volume missing");
            return entries;
        }
        path = *found;
    }
}

} // namespace

// The walk ends at the first fault, so a report has at most one fault, and its counts cover only
// what came before it.
BlockedStreamReport CheckBlockedStream(ByteSource& packed, Window& window, uint64_t originalSize) {
    BlockedStreamReport report;
    try {
        Walker(packed, window, originalSize, report).Run();
    } catch (const Stop& stop) {
        report.faults.push_back(stop.fault);
    } catch (const Failure& failure) {
        report.faults.push_back(std::string("unreadable: ") + failure.what());
    }
    return report;
}

BlockedArchiveReport CheckBlockedArchive(const std::string& path) {
    BlockedArchiveReport report;
    const std::vector<uint8_t> first = ReadWhole(path);
    if (first.size() < 7) {
        report.faults.push_back(path + ": no main header");
        return report;
    }
    // The main header's size is read the same way as for every block, and its span is cut to what
    // the file holds.
    const size_t mainSize = first[2] | first[3] << 8;
    const bool solid =
        (ParseBlockHeader(std::span(first).subspan(4, std::min(mainSize, first.size() - 4))).flags &
         main_flag::Solid) != 0;
    auto window = std::make_unique<Window>();
    for (const PackedEntry& entry : ReadEntries(path, report.faults)) {
        const FileHeader& header = entry.header;
        if (header.originalSize == 0) continue;
        // A solid archive keeps one window across its entries; otherwise each entry starts with a
        // fresh one.
        if (!solid) window = std::make_unique<Window>();
        window->Reserve(header.DictionaryBits());
        MemoryByteSource source(entry.packed);
        if (header.compressionType == static_cast<uint8_t>(CompressionType::Blocked)) {
            const BlockedStreamReport stream = CheckBlockedStream(source, *window, header.originalSize);
            for (const std::string& fault : stream.faults)
                report.faults.push_back(header.name + ": " + fault);
            ++report.blockedEntries;
            report.deltaBlocks += stream.deltaBlocks;
            for (size_t m = 0; m < stream.segments.size(); ++m) report.segments[m] += stream.segments[m];
            if (!stream.faults.empty()) return report; // the history is no longer known
            continue;
        }
        // Stored and LZ77 entries only feed the history.
        const std::unique_ptr<Decoder> decoder =
            MakeDecoder(header.compressionType, {source, *window, header.originalSize});
        // The decoded bytes are thrown away; only the history left in the window counts, and a
        // null decoder leaves the entry undecoded.
        std::vector<uint8_t> buffer(65536);
        try {
            while (decoder && decoder->Decode(buffer) != 0) {
            }
        } catch (const Failure& failure) {
            report.faults.push_back(header.name + ": " + failure.what());
            return report;
        }
    }
    return report;
}

} // namespace kuv::ace::testing
