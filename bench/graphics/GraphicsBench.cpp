// Each blending operation over a whole 576 x 504 surface, framing and text, beside a memcpy of the
// surface's bytes measured in the same run. Each result carries "x_memcpy": its CPU time per
// iteration divided by that of the memcpy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <random>
#include <vector>

#include "graphics/Channels.h"

using namespace graphics;

namespace {

constexpr int32_t Width = 576;
constexpr int32_t Height = 504;

// Every benchmark starts from the same surface bytes, because the generator has a fixed seed of 7.
// The loop fills DataSize() bytes, the whole buffer Bits() points at.
std::unique_ptr<TRGBChannel> Surface() {
    auto s = std::make_unique<TRGBChannel>();
    s->SetSize({Width, Height});
    s->SetActive(true);
    std::mt19937 random(7);
    for (int32_t i = 0; i < s->DataSize(); ++i) s->Bits()[i] = static_cast<uint8_t>(random());
    return s;
}

// Pixels and the 1024 palette bytes come from a generator with a fixed seed of 11, so the channel
// holds the same bytes in every run. With random levels in a mask, coverage is partial almost
// everywhere, which is the opposite of Disc.
std::unique_ptr<TChannel> Channel(bool grayscale, int32_t w, int32_t h) {
    auto c = std::make_unique<TChannel>(grayscale);
    c->SetSize({w, h});
    c->SetActive(true);
    std::mt19937 random(11);
    for (int32_t i = 0; i < c->DataSize(); ++i) c->Bits()[i] = static_cast<uint8_t>(random());
    for (int i = 0; i < 1024; ++i) c->Palette()[i] = static_cast<uint8_t>(random());
    return c;
}

// A level channel like a layer's mask: a disc of full coverage with a soft rim, nothing outside.
std::unique_ptr<TChannel> Disc(int32_t w, int32_t h) {
    auto c = std::make_unique<TChannel>(true);
    c->SetSize({w, h});
    c->SetActive(true);
    // For 576 x 504 the radius is 0.45 * 504 = 226.8 pixels.
    const double radius = 0.45 * std::min(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Signed distance from the rim: negative inside the disc, positive outside.
            const double outside = std::hypot(x - w / 2.0, y - h / 2.0) - radius;
            // The level is 128 at the rim and drops by 32 per pixel outward, clamped to 0..255. At
            // 2 pixels inside it is 192, at 4 pixels inside it reaches 255, and at 4 pixels
            // outside it reaches 0, so the soft edge is about 8 pixels wide.
            c->PixelAddress(x, y + 1)[0] = static_cast<uint8_t>(std::clamp(128.0 - 32.0 * outside, 0.0, 255.0));
        }
    return c;
}

// Process CPU time rather than wall time, so waiting on a loaded machine does not count.
double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// CPU seconds of one memcpy of a surface's bytes, the best of a few batches.
double MemcpySeconds() {
    // A static local, so the measurement runs once, on the first call, and every later call
    // returns the same figure.
    static const double seconds = [] {
        auto s = Surface();
        std::vector<uint8_t> other(static_cast<size_t>(s->DataSize()));
        double best = 1e9;
        for (int batch = 0; batch < 5; ++batch) {
            const double start = CpuSeconds();
            for (int i = 0; i < 100; ++i) {
                // ClobberMemory keeps the compiler from dropping or merging the copies, since
                // nothing reads the destination.
                std::memcpy(s->Bits(), other.data(), other.size());
                benchmark::ClobberMemory();
            }
            // The best of 5 batches of 100 copies, divided by 100, gives the seconds for one copy.
            best = std::min(best, (CpuSeconds() - start) / 100);
        }
        return best;
    }();
    return seconds;
}

// Measures the CPU time of the timed loop; at the end it sets the ratio to the memcpy.
class TMemcpyRatio {
public:
    explicit TMemcpyRatio(benchmark::State& state) : FState(state) { MemcpySeconds(); }
    ~TMemcpyRatio() {
        // FStart is taken when the object is built, so the interval runs up to the end of the
        // benchmark function. Taking the max with 1 avoids dividing by zero when no iteration ran.
        // For example, 3 ms per iteration against a 0.5 ms memcpy gives x_memcpy = 6.
        const double perIteration = (CpuSeconds() - FStart) / static_cast<double>(std::max<int64_t>(1, FState.iterations()));
        FState.counters["x_memcpy"] = perIteration / MemcpySeconds();
    }
    // Copies are deleted because the object keeps a reference to the state and writes the counter
    // from its destructor.
    TMemcpyRatio(const TMemcpyRatio&) = delete;
    TMemcpyRatio& operator=(const TMemcpyRatio&) = delete;

private:
    benchmark::State& FState;
    double FStart = CpuSeconds();
};

void BM_Memcpy(benchmark::State& state) {
    auto s = Surface();
    std::vector<uint8_t> other(static_cast<size_t>(s->DataSize()));
    TMemcpyRatio ratio(state);
    for (auto _ : state) {
        std::memcpy(s->Bits(), other.data(), other.size());
        benchmark::ClobberMemory();
    }
    // The byte count gives the memcpy a bandwidth figure next to its time.
    state.SetBytesProcessed(state.iterations() * s->DataSize());
}
BENCHMARK(BM_Memcpy);

void BM_DrawColor(benchmark::State& state) {
    auto s = Surface();
    auto mask = Channel(true, Width, Height);
    TMemcpyRatio ratio(state);
    for (auto _ : state) {
        // Level 200 with a mask of random levels, so every pixel takes the blended path.
        s->DrawColor(s->GetBounds(), {0, 0}, 200, *mask, toolkit::RGB(10, 120, 240));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawColor);

// The usual mask: most vector steps lie wholly inside or outside the shape.
void BM_DrawColorShape(benchmark::State& state) {
    auto s = Surface();
    auto mask = Disc(Width, Height);
    TMemcpyRatio ratio(state);
    for (auto _ : state) {
        // Full level over the disc mask. Most pixels are fully inside or fully outside it, unlike
        // with the random mask.
        s->DrawColor(s->GetBounds(), {0, 0}, 255, *mask, toolkit::RGB(10, 120, 240));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawColorShape);

void BM_DrawShade(benchmark::State& state) {
    auto s = Surface();
    auto levels = Channel(true, Width, Height);
    TMemcpyRatio ratio(state);
    for (auto _ : state) {
        s->DrawShade(s->GetBounds(), {0, 0}, *levels);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawShade);

void BM_DrawIndexed(benchmark::State& state) {
    auto s = Surface();
    auto picture = Channel(false, Width, Height);
    TMemcpyRatio ratio(state);
    for (auto _ : state) {
        s->DrawIndexed(s->GetBounds(), {0, 0}, 180, *picture);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawIndexed);

void BM_DrawIndexedMasked(benchmark::State& state) {
    auto s = Surface();
    auto picture = Channel(false, Width, Height);
    auto mask = Channel(true, Width, Height);
    TMemcpyRatio ratio(state);
    for (auto _ : state) {
        s->DrawIndexedMasked(s->GetBounds(), {0, 0}, 180, *mask, *picture);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawIndexedMasked);

void BM_DrawIndexedMaskedShape(benchmark::State& state) {
    auto s = Surface();
    auto picture = Channel(false, Width, Height);
    auto mask = Disc(Width, Height);
    TMemcpyRatio ratio(state);
    for (auto _ : state) {
        s->DrawIndexedMasked(s->GetBounds(), {0, 0}, 255, *mask, *picture);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawIndexedMaskedShape);

void BM_DrawFrame(benchmark::State& state) {
    auto s = Surface();
    // A 31 x 31 frame channel is drawn around the whole surface bounds.
    auto frame = Channel(true, 31, 31);
    TMemcpyRatio ratio(state);
    for (auto _ : state) {
        s->DrawFrame(s->GetBounds(), *frame);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawFrame);

void BM_DrawText(benchmark::State& state) {
    auto s = Surface();
    toolkit::TCanvas& canvas = *s->Canvas();
    canvas.Font().Color = toolkit::clWhite;
    const toolkit::TRect rect{0, 0, 79, 27};
    canvas.DrawText("Install", rect, 0x25); // warm the glyph cache
    TMemcpyRatio ratio(state);
    for (auto _ : state) {
        // The same string, rectangle and flags as the warm-up call above, so only drawing from the
        // filled cache is timed.
        canvas.DrawText("Install", rect, 0x25);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawText);

} // namespace

// Supplies main, which runs every benchmark registered above.
BENCHMARK_MAIN();
