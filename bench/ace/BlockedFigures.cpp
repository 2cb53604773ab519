// Prints, per kind of content, the packed size of blocked (v2) against LZ77 (v1) entries and how
// fast each decodes (in processor time), both measured in this run on the same bytes.
#include "ace/BlockedContent.h"

#include "ace/BlockedEncoder.h"
#include "ace/Decoder.h"

#include <cstdio>
#include <ctime>

using namespace kuv::ace;
using namespace kuv::ace::testing;

namespace {

constexpr unsigned WindowBits = 20;
constexpr int DecodeRounds = 5;

ByteVector EncodeEntry(const ByteVector& data, bool blocked) {
    Lz77Encoder lz77(CompressionLevel::Normal, WindowBits);
    BlockedEncoder encoder(lz77, CompressionLevel::Normal);
    ByteVector packed;
    auto sink = [&](std::span<const uint8_t> bytes) { packed.insert(packed.end(), bytes.begin(), bytes.end()); };
    if (blocked) {
        encoder.BeginEntry(sink, Lz77Encoder::History::Reset);
        encoder.Write(data);
        encoder.EndEntry();
    } else {
        lz77.BeginEntry(sink, Lz77Encoder::History::Reset);
        lz77.Write(data);
        lz77.EndEntry();
    }
    return packed;
}

// Seconds of processor time this thread has used: unlike wall time, other work on a shared
// machine hardly changes it.
double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Best of several rounds, in MB/s of output per second of processor time.
double DecodeSpeed(const ByteVector& packed, uint8_t method, const ByteVector& expected) {
    double best = 0;
    ByteVector out(1 << 16);
    for (int round = 0; round < DecodeRounds; ++round) {
        Window window;
        window.Reserve(WindowBits);
        MemoryByteSource source(packed);
        const auto decoder = MakeDecoder(method, {source, window, expected.size()});
        const double start = ThreadSeconds();
        size_t done = 0;
        bool same = true;
        while (const size_t got = decoder->Decode(out)) {
            same = same && std::equal(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(got),
                                      expected.begin() + static_cast<std::ptrdiff_t>(done));
            done += got;
        }
        const double seconds = ThreadSeconds() - start;
        if (!same || done != expected.size()) {
            std::fprintf(stderr, "decoding differs from the input\n");
            return 0;
        }
        best = std::max(best, double(done) / 1e6 / seconds);
    }
    return best;
}

} // namespace

int main() {
    struct Kind {
        const char* name;
        ByteVector bytes;
    };
    const Kind kinds[] = {
        {"PCM 8-bit mono (WAV)", PcmWave(8, 1, 400000)},   {"PCM 16-bit stereo (WAV)", PcmWave(16, 2, 200000)},
        {"PCM 32-bit mono (WAV)", PcmWave(32, 1, 100000)}, {"24-bit picture (PPM)", Picture(640, 480)},
        {"x86 code (own binary)", OwnCode(800000)},        {"table of records", RecordTable(60000)},
        {"text", Text(800000)},
    };
    std::printf("%-26s %10s %10s %10s %8s %12s %12s %8s\n", "content", "bytes", "v1 packed", "v2 packed", "v2/v1",
                "v1 MB/s", "v2 MB/s", "v2/v1");
    for (const Kind& kind : kinds) {
        const ByteVector v1 = EncodeEntry(kind.bytes, false);
        const ByteVector v2 = EncodeEntry(kind.bytes, true);
        const double speed1 = DecodeSpeed(v1, 1, kind.bytes);
        const double speed2 = DecodeSpeed(v2, 2, kind.bytes);
        std::printf("%-26s %10zu %10zu %10zu %8.3f %12.1f %12.1f %8.2f\n", kind.name, kind.bytes.size(), v1.size(),
                    v2.size(), double(v2.size()) / double(v1.size()), speed1, speed2, speed2 / speed1);
    }
    return 0;
}
