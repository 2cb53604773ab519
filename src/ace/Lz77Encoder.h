#pragma once
// Encodes entries with the ACE 1.0 LZ77 method: hash-chain match finding with lazy evaluation,
// the repeated-distance cache where it is cheaper, and Huffman codes built per block from that
// block's own symbol counts. The history can carry from entry to entry (solid archives).
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "ace/BitWriter.h"
#include "ace/CompressionLevel.h"
#include "ace/MatchFinder.h"

namespace kuv::ace {

class Lz77Encoder {
public:
    using PackedSink = std::function<void(std::span<const uint8_t>)>;

    // windowBits: 10..22, the dictionary the file headers announce.
    Lz77Encoder(CompressionLevel level, unsigned windowBits);

    // Starts the packed stream of one entry; with History::Reset earlier data is not referred to.
    enum class History { Keep, Reset };
    void BeginEntry(PackedSink sink, History history);
    // Encodes the entry's next bytes; packed bytes reach the sink block by block.
    void Write(std::span<const uint8_t> data);
    // Finishes the entry: the last block and the zero padding to a whole 32-bit word.
    void EndEntry();

    // Adds bytes to the history without coding them (a stored entry of a solid archive, or the
    // SOUND and PIC segments of a blocked entry).
    void AddHistory(std::span<const uint8_t> data);

    // Blocked (type 2) entries: codes every byte written so far, ends the block with the mode
    // symbol and lets `instruction` write the instruction's bits right after it. Whatever comes next
    // (bits written to Bits(), or LZ77 symbols in a new block) follows in the stream.
    void WriteModeSymbol(const std::function<void(BitWriter&)>& instruction);
    // The packed stream between blocks, for segments not coded by LZ77; Drain() hands its whole
    // words to the sink.
    BitWriter& Bits() { return bits_; }
    void Drain() { DrainOutput(); }

private:
    struct Token {
        uint16_t mainSymbol;
        uint8_t lengthSymbol;
        uint8_t extraBitCount;
        uint32_t extraBits;
    };
    struct Choice {
        unsigned length = 0; // 0: a literal
        int slot = -1;       // repeated-distance cache slot, or -1 for an explicit distance
        uint32_t distance = 0;
        int32_t savings = 0; // estimated bits saved against literals
    };

    void Encode(bool entryEnds);
    Choice BestChoice(const MatchSearchLimits& limits);
    void EmitLiteral(uint8_t byte);
    void EmitMatch(const Choice& choice);
    void FlushBlock();
    void DrainOutput();

    MatchFinder finder_;
    MatchSearchLimits limits_;
    unsigned lazyBelow_;
    unsigned goodLength_;
    PackedSink sink_;
    BitWriter bits_;
    std::vector<Token> tokens_;
    std::array<uint32_t, 4> distanceCache_{}; // distance values (distance - 1), most recent first
    // Estimated bit costs, from the previous block's codes.
    std::array<uint8_t, 284> mainPrice_{};
    std::array<uint8_t, 256> lengthPrice_{};
    int32_t literalPrice_ = 8;
    size_t misses_ = 0; // searches in a row that found no match
};

} // namespace kuv::ace
