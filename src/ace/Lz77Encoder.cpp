#include "ace/Lz77Encoder.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "ace/CodeTableWriter.h"
#include "ace/HuffmanLengths.h"

namespace kuv::ace {

namespace {

constexpr unsigned MaxCodeBits = 11;
constexpr unsigned BlockCountBits = 15;
constexpr size_t MaxSymbolsPerBlock = 32767;
constexpr unsigned LiteralCount = 256;
constexpr unsigned CacheSymbol = 256;         // 256..259: a distance from the cache slot
constexpr unsigned DistanceClassSymbol = 260; // 260..282: an explicit distance of class 0..22
constexpr unsigned ModeSymbol = 283;         // blocked entries only: a mode instruction follows
constexpr unsigned MainSymbols = 284;
constexpr unsigned LengthSymbols = 256;
constexpr unsigned MaxMatch = 259;
// Bytes kept ahead of the cursor while more input may follow: a full-length match at the cursor
// and at the next position for lazy evaluation.
constexpr unsigned Lookahead = 2 * MaxMatch + 8;

struct LevelSettings {
    MatchSearchLimits limits;
    unsigned lazyBelow;  // look for a better match one byte later only after a shorter one
    unsigned goodLength; // after a match this long, the look one byte later searches a quarter
    unsigned chainBits;  // the chains cover this much of the window (see MatchFinder)
};

LevelSettings SettingsFor(CompressionLevel level) {
    switch (level) {
    case CompressionLevel::Fastest:
        return {{4, 24}, 0, 0, 18};
    case CompressionLevel::Fast:
        return {{10, 64}, 8, 6, 18};
    case CompressionLevel::Normal:
        return {{48, 128}, 24, 8, 18};
    case CompressionLevel::Good:
        return {{128, 258}, 96, 32, 22};
    case CompressionLevel::Best:
        return {{1024, MaxMatch}, MaxMatch, MaxMatch, 22};
    }
    return SettingsFor(CompressionLevel::Normal);
}

// Explicit distances: the length symbol counts from 2, 3 or 4 depending on the distance value.
unsigned ExplicitLengthBase(uint32_t value) {
    return value <= 255 ? 2 : value <= 8191 ? 3 : 4;
}
unsigned CacheLengthBase(int slot) {
    return slot < 2 ? 2 : 3;
}

// Bytes covered by the next search after `misses` searches in a row found nothing: one until a
// run of misses is long enough to suggest data without matches, then more and more.
size_t SkipStep(size_t misses) {
    constexpr size_t MissesBeforeSkipping = 64;
    constexpr size_t MissesPerStep = 32;
    constexpr size_t LongestStep = 15;
    static_assert(LongestStep % MatchFinder::SparseSpacing != 0);
    if (misses < MissesBeforeSkipping) return 1;
    return std::min(LongestStep, 2 + (misses - MissesBeforeSkipping) / MissesPerStep);
}

unsigned DistanceClass(uint32_t value) {
    return value < 2 ? value : static_cast<unsigned>(std::bit_width(value));
}

} // namespace

Lz77Encoder::Lz77Encoder(CompressionLevel level, unsigned windowBits)
    : finder_(windowBits, SettingsFor(level).chainBits, Lookahead) {
    const LevelSettings settings = SettingsFor(level);
    limits_ = settings.limits;
    lazyBelow_ = settings.lazyBelow;
    goodLength_ = settings.goodLength;
    mainPrice_.fill(9);
    lengthPrice_.fill(6);
    tokens_.reserve(MaxSymbolsPerBlock);
}

void Lz77Encoder::BeginEntry(PackedSink sink, History history) {
    if (history == History::Reset) finder_.Reset();
    misses_ = 0;
    sink_ = std::move(sink);
    distanceCache_.fill(0);
    tokens_.clear();
}

void Lz77Encoder::Write(std::span<const uint8_t> data) {
    while (!data.empty()) {
        const size_t taken = finder_.Append(data);
        data = data.subspan(taken);
        Encode(false);
    }
}

void Lz77Encoder::EndEntry() {
    Encode(true);
    if (!tokens_.empty()) FlushBlock();
    bits_.PadToWord();
    DrainOutput();
    sink_ = nullptr;
}

void Lz77Encoder::AddHistory(std::span<const uint8_t> data) {
    while (!data.empty()) {
        const size_t taken = finder_.Append(data);
        data = data.subspan(taken);
        finder_.Advance(finder_.Ahead());
    }
}

void Lz77Encoder::WriteModeSymbol(const std::function<void(BitWriter&)>& instruction) {
    Encode(true);
    tokens_.push_back({ModeSymbol, 0, 0, 0});
    FlushBlock();
    instruction(bits_);
    DrainOutput();
}

void Lz77Encoder::Encode(bool entryEnds) {
    const size_t keep = entryEnds ? 0 : Lookahead;
    while (finder_.Ahead() > keep) {
        Choice current = BestChoice(limits_);
        if (current.length == 0) {
            // Data without matches (already compressed, say) is searched ever more sparsely the
            // longer the run without a match: the bytes between searches become literals.
            const size_t step = std::min<size_t>(SkipStep(++misses_), finder_.Ahead() - keep);
            const uint8_t* bytes = finder_.CursorData();
            for (size_t i = 0; i < step; ++i) EmitLiteral(bytes[i]);
            finder_.Advance(1);
            if (step > 1) finder_.Skip(step - 1);
            continue;
        }
        misses_ = 0;
        // Lazy evaluation: a better match one byte later is worth a literal now.
        while (current.length < lazyBelow_ && finder_.Ahead() > current.length) {
            const uint8_t literal = *finder_.CursorData();
            finder_.Advance(1);
            MatchSearchLimits limits = limits_;
            if (current.length >= goodLength_) limits.chainLength = std::max(1u, limits.chainLength / 4);
            Choice next = BestChoice(limits);
            if (next.savings <= current.savings) {
                EmitMatch(current);
                finder_.Advance(current.length - 1); // the cursor is already one byte in
                current.length = 0;
                break;
            }
            EmitLiteral(literal);
            current = next;
        }
        if (current.length != 0) {
            EmitMatch(current);
            finder_.Advance(current.length);
        }
    }
}

Lz77Encoder::Choice Lz77Encoder::BestChoice(const MatchSearchLimits& limits) {
    Choice best;
    const auto maxLength = static_cast<unsigned>(std::min<size_t>(MaxMatch, finder_.Ahead()));
    if (maxLength < 2) return best;

    for (int slot = 0; slot < 4; ++slot) {
        const unsigned base = CacheLengthBase(slot);
        const unsigned length = finder_.MatchLengthAt(distanceCache_[static_cast<size_t>(slot)] + 1,
                                                      std::min(maxLength, base + 255));
        if (length < base) continue;
        const int32_t savings = static_cast<int32_t>(length) * literalPrice_ -
                                mainPrice_[CacheSymbol + static_cast<unsigned>(slot)] -
                                lengthPrice_[length - base];
        if (savings > best.savings)
            best = {length, slot, distanceCache_[static_cast<size_t>(slot)] + 1, savings};
    }

    if (best.length >= limits.niceLength) return best;
    const MatchCandidate found = finder_.FindLongest(
        maxLength, limits, [](uint32_t distance) { return ExplicitLengthBase(distance - 1); });
    if (found.length != 0 && found.length > best.length) {
        const uint32_t value = found.distance - 1;
        const unsigned base = ExplicitLengthBase(value);
        const unsigned length = std::min(found.length, base + 255);
        const unsigned distanceClass = DistanceClass(value);
        const int32_t cost = mainPrice_[DistanceClassSymbol + distanceClass] +
                             static_cast<int32_t>(distanceClass > 1 ? distanceClass - 1 : 0) +
                             lengthPrice_[length - base];
        const int32_t savings = static_cast<int32_t>(length) * literalPrice_ - cost;
        if (savings > best.savings) best = {length, -1, found.distance, savings};
    }
    return best;
}

void Lz77Encoder::EmitLiteral(uint8_t byte) {
    tokens_.push_back({byte, 0, 0, 0});
    if (tokens_.size() == MaxSymbolsPerBlock) FlushBlock();
}

void Lz77Encoder::EmitMatch(const Choice& choice) {
    const uint32_t value = choice.distance - 1;
    // A distance equal to one in the cache is always cheaper sent as its slot.
    int slot = choice.slot;
    for (int k = 0; slot < 0 && k < 4; ++k)
        if (distanceCache_[static_cast<size_t>(k)] == value && choice.length >= CacheLengthBase(k) &&
            choice.length <= CacheLengthBase(k) + 255)
            slot = k;

    if (slot >= 0) {
        const auto k = static_cast<size_t>(slot);
        tokens_.push_back({static_cast<uint16_t>(CacheSymbol + k),
                           static_cast<uint8_t>(choice.length - CacheLengthBase(slot)), 0, 0});
        std::rotate(distanceCache_.begin(), distanceCache_.begin() + static_cast<std::ptrdiff_t>(k),
                    distanceCache_.begin() + static_cast<std::ptrdiff_t>(k) + 1);
    } else {
        const unsigned distanceClass = DistanceClass(value);
        const unsigned extraCount = distanceClass > 1 ? distanceClass - 1 : 0;
        const uint32_t extra = extraCount == 0 ? 0 : value - (1u << extraCount);
        tokens_.push_back({static_cast<uint16_t>(DistanceClassSymbol + distanceClass),
                           static_cast<uint8_t>(choice.length - ExplicitLengthBase(value)),
                           static_cast<uint8_t>(extraCount), extra});
        std::rotate(distanceCache_.begin(), distanceCache_.begin() + 3, distanceCache_.end());
        distanceCache_[0] = value;
    }
    if (tokens_.size() == MaxSymbolsPerBlock) FlushBlock();
}

void Lz77Encoder::FlushBlock() {
    std::array<uint32_t, MainSymbols> mainCounts{};
    std::array<uint32_t, LengthSymbols> lengthCounts{};
    uint64_t literalCount = 0;
    for (const Token& token : tokens_) {
        ++mainCounts[token.mainSymbol];
        if (token.mainSymbol < LiteralCount)
            ++literalCount;
        else if (token.mainSymbol != ModeSymbol)
            ++lengthCounts[token.lengthSymbol];
    }
    std::vector<uint8_t> mainLengths = BuildLimitedLengths(mainCounts, MaxCodeBits);
    std::vector<uint8_t> lengthLengths = BuildLimitedLengths(lengthCounts, MaxCodeBits);
    // Transmit lengths up to the last used symbol only.
    auto trim = [](std::vector<uint8_t>& lengths) {
        while (lengths.back() == 0) lengths.pop_back();
    };
    trim(mainLengths);
    trim(lengthLengths);

    const HuffmanEncoder mainCode = WriteCodeTable(bits_, mainLengths, MaxCodeBits);
    const HuffmanEncoder lengthCode = WriteCodeTable(bits_, lengthLengths, MaxCodeBits);
    bits_.Write(static_cast<uint32_t>(tokens_.size()), BlockCountBits);
    for (const Token& token : tokens_) {
        mainCode.Write(bits_, token.mainSymbol);
        if (token.mainSymbol < LiteralCount || token.mainSymbol == ModeSymbol) continue;
        bits_.Write(token.extraBits, token.extraBitCount);
        lengthCode.Write(bits_, token.lengthSymbol);
    }

    // This block's code lengths are the next block's price estimates.
    uint64_t literalBits = 0;
    for (unsigned s = 0; s < mainPrice_.size(); ++s) {
        const unsigned length = mainCode.Length(s);
        mainPrice_[s] = static_cast<uint8_t>(length != 0 ? length : MaxCodeBits + 1);
        if (s < LiteralCount) literalBits += uint64_t{mainCounts[s]} * mainPrice_[s];
    }
    for (unsigned s = 0; s < lengthPrice_.size(); ++s) {
        const unsigned length = lengthCode.Length(s);
        lengthPrice_[s] = static_cast<uint8_t>(length != 0 ? length : MaxCodeBits + 1);
    }
    if (literalCount != 0)
        literalPrice_ = static_cast<int32_t>((literalBits + literalCount / 2) / literalCount);
    tokens_.clear();
    DrainOutput();
}

void Lz77Encoder::DrainOutput() {
    if (sink_ && !bits_.Bytes().empty()) sink_(bits_.Bytes());
    bits_.ClearBytes();
}

} // namespace kuv::ace
