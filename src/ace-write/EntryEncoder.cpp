/*
 * Adapts the two compressors to the one EntryEncoder interface the archive writer drives. Make
 * picks the adapter; each forwards BeginEntry, Write and EndEntry to its encoder, while AddHistory
 * always feeds the LZ77 history directly.
 */
#include "ace-write/EntryEncoder.h"

#include "ace/BlockedEncoder.h"

namespace kuv::ace {
namespace {

class Lz77EntryEncoder : public EntryEncoder {
public:
    Lz77EntryEncoder(CompressionLevel level, unsigned windowBits) : lz77_(level, windowBits) {}

    CompressionType Type() const override { return CompressionType::Lz77; }
    void BeginEntry(Lz77Encoder::PackedSink sink, Lz77Encoder::History history) override {
        lz77_.BeginEntry(std::move(sink), history);
    }
    void Write(std::span<const uint8_t> data) override { lz77_.Write(data); }
    void EndEntry() override { lz77_.EndEntry(); }
    // Plain LZ77 history is always exactly the bytes encoded, so the last entry's bytes end it.
    bool HistoryIsEntry() const override { return true; }
    void AddHistory(std::span<const uint8_t> data) override { lz77_.AddHistory(data); }

private:
    Lz77Encoder lz77_;
};

class BlockedEntryEncoder : public EntryEncoder {
public:
    // blocked_ receives a reference to lz77_, so lz77_ must stay declared before blocked_ to be
    // constructed first.
    BlockedEntryEncoder(CompressionLevel level, unsigned windowBits)
        : lz77_(level, windowBits), blocked_(lz77_, level) {}

    CompressionType Type() const override { return CompressionType::Blocked; }
    void BeginEntry(Lz77Encoder::PackedSink sink, Lz77Encoder::History history) override {
        blocked_.BeginEntry(std::move(sink), history);
    }
    void Write(std::span<const uint8_t> data) override { blocked_.Write(data); }
    void EndEntry() override { blocked_.EndEntry(); }
    // The blocked encoder decides, because its modes may leave the history holding something other
    // than the entry's original bytes.
    bool HistoryIsEntry() const override { return blocked_.HistoryIsOriginal(); }
    void AddHistory(std::span<const uint8_t> data) override { lz77_.AddHistory(data); }

private:
    Lz77Encoder lz77_;
    BlockedEncoder blocked_; // over lz77_
};

} // namespace

std::unique_ptr<EntryEncoder> EntryEncoder::Make(bool blocked, CompressionLevel level, unsigned windowBits) {
    if (blocked) return std::make_unique<BlockedEntryEncoder>(level, windowBits);
    return std::make_unique<Lz77EntryEncoder>(level, windowBits);
}

} // namespace kuv::ace
