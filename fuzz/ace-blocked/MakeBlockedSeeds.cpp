// Writes small raw blocked streams, one per mode and one that switches modes, as seeds for the
// blocked decoder target (and the archive reader target, which decodes its input as a raw stream
// too). Each file is three bytes of entry size followed by the packed stream, coded for the 1 KiB
// window the targets decode with.
//
//   make_blocked_seeds DIR
#include "ace/BlockedContent.h"

#include "ace/BlockedEncoder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

using namespace kuv::ace;
using kuv::ace::testing::ByteVector;

namespace {

constexpr unsigned SeedWindowBits = 10;

ByteVector Encode(const ByteVector& data, std::optional<BlockedMode> forced) {
    Lz77Encoder lz77(CompressionLevel::Normal, SeedWindowBits);
    BlockedEncoder encoder(lz77, CompressionLevel::Normal);
    encoder.ForceMode(forced);
    // The targets read the entry size as ((b0 << 8 | b1) * 16 + b2).
    const uint64_t units = data.size() / 16;
    ByteVector seed = {static_cast<uint8_t>(units >> 8), static_cast<uint8_t>(units), static_cast<uint8_t>(data.size() % 16)};
    encoder.BeginEntry([&](std::span<const uint8_t> packed) { seed.insert(seed.end(), packed.begin(), packed.end()); },
                       Lz77Encoder::History::Reset);
    encoder.Write(data);
    encoder.EndEntry();
    return seed;
}

ByteVector Concatenated(std::initializer_list<ByteVector> parts) {
    ByteVector all;
    for (const ByteVector& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_blocked_seeds DIR\n");
        return 2;
    }
    using namespace kuv::ace::testing;
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    struct Seed {
        std::string name;
        ByteVector content;
        std::optional<BlockedMode> mode;
    };
    const Seed seeds[] = {
        {"blocked-lz77", Text(1500), BlockedMode::Lz77},
        {"blocked-delta", RecordTable(120), BlockedMode::Delta},
        {"blocked-exe", OwnCode(1500), BlockedMode::Exe},
        {"blocked-sound8", PcmWave(8, 1, 1200), BlockedMode::Sound8},
        {"blocked-sound16", PcmWave(16, 2, 400), BlockedMode::Sound16},
        {"blocked-sound32a", PcmWave(32, 1, 300), BlockedMode::Sound32A},
        {"blocked-sound32b", PcmWave(32, 1, 300), BlockedMode::Sound32B},
        {"blocked-pic", Picture(24, 16), BlockedMode::Pic},
        {"blocked-mixed", Concatenated({Text(300), PcmWave(16, 1, 200), RecordTable(40), Picture(12, 8)}), std::nullopt},
    };
    for (const Seed& seed : seeds) {
        const ByteVector bytes = Encode(seed.content, seed.mode);
        std::ofstream(dir / seed.name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        std::printf("%s: %zu bytes from %zu\n", seed.name.c_str(), bytes.size(), seed.content.size());
    }
    return 0;
}
