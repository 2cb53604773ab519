// Decoding speed, and proof that memory stays bounded by the window whatever the entry size:
// a synthetic archive holds one stored entry of several hundred MiB whose bytes are made up as
// they are read, and the peak resident size is reported beside the entry size.
#include "ace/Archive.h"
#include "ace/Crc32.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <sys/resource.h>

using namespace kuv::ace;

namespace {

constexpr uint64_t EntryBytes = uint64_t{256} << 20;

// One volume: a main header, a file header, then EntryBytes of a repeating pattern.
class SyntheticVolume : public VolumeFile {
public:
    SyntheticVolume() {
        std::vector<uint8_t> main{0, 0, 0, '*', '*', 'A', 'C', 'E', '*', '*', 10, 20, 2, 0, 0, 0, 0, 0};
        main.insert(main.end(), 9, 0);
        Block(main);
        Crc32 crc;
        std::vector<uint8_t> chunk(1 << 20);
        for (uint64_t at = 0; at < EntryBytes; at += chunk.size()) {
            for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = Pattern(at + i);
            crc.Update(chunk);
        }
        std::vector<uint8_t> file{1, 1, 0};
        Put(file, EntryBytes, 4);
        Put(file, EntryBytes, 4);
        Put(file, 0x4A5C48FD, 4);
        Put(file, 0x20, 4);
        Put(file, crc.Value(), 4);
        file.insert(file.end(), {0, 3, 0x0A, 0, 0, 0, 5, 0, 'b', '.', 'b', 'i', 'n'});
        Block(file);
    }
    uint64_t Size() const override { return headers_.size() + EntryBytes; }
    void ReadAt(uint64_t offset, std::span<uint8_t> buffer) override {
        for (size_t i = 0; i < buffer.size(); ++i) {
            const uint64_t at = offset + i;
            buffer[i] = at < headers_.size() ? headers_[at] : Pattern(at - headers_.size());
        }
    }

private:
    static uint8_t Pattern(uint64_t at) { return static_cast<uint8_t>(at * 7 + (at >> 9)); }
    static void Put(std::vector<uint8_t>& out, uint64_t value, int width) {
        for (int i = 0; i < width; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void Block(const std::vector<uint8_t>& header) {
        Put(headers_, Crc32::HeaderCheck(header), 2);
        Put(headers_, header.size(), 2);
        headers_.insert(headers_.end(), header.begin(), header.end());
    }
    std::vector<uint8_t> headers_;
};

class SyntheticOpener : public VolumeOpener {
public:
    std::unique_ptr<VolumeFile> Open(const std::string&, Result&) override {
        return std::make_unique<SyntheticVolume>();
    }
};

void StoredEntryStreams(benchmark::State& state) {
    SyntheticOpener opener;
    for (auto _ : state) {
        std::unique_ptr<Archive> archive;
        Archive::Open("big.ace", archive, nullptr, &opener);
        EntryInfo entry;
        archive->ReadHeader(entry);
        const Result result = archive->Test();
        if (!result.Ok()) state.SkipWithError(result.message.c_str());
    }
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * EntryBytes));
    state.counters["entry_MiB"] = static_cast<double>(EntryBytes >> 20);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(StoredEntryStreams)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
