// Each blending operation over a whole 576 x 504 surface, framing and text, beside a memcpy of the
// surface's bytes measured in the same run. Compare each time with BM_Memcpy.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "graphics/Channels.h"

using namespace graphics;

namespace {

constexpr int32_t kWidth = 576;
constexpr int32_t kHeight = 504;

std::unique_ptr<TRGBChannel> Surface() {
    auto s = std::make_unique<TRGBChannel>();
    s->SetSize({kWidth, kHeight});
    s->SetActive(true);
    std::mt19937 random(7);
    for (int32_t i = 0; i < s->DataSize(); ++i) s->Bits()[i] = static_cast<uint8_t>(random());
    return s;
}

std::unique_ptr<TChannel> Channel(bool grayscale, int32_t w, int32_t h) {
    auto c = std::make_unique<TChannel>(grayscale);
    c->SetSize({w, h});
    c->SetActive(true);
    std::mt19937 random(11);
    for (int32_t i = 0; i < c->DataSize(); ++i) c->Bits()[i] = static_cast<uint8_t>(random());
    for (int i = 0; i < 1024; ++i) c->Palette()[i] = static_cast<uint8_t>(random());
    return c;
}

void BM_Memcpy(benchmark::State& state) {
    auto s = Surface();
    std::vector<uint8_t> other(static_cast<size_t>(s->DataSize()));
    for (auto _ : state) {
        std::memcpy(s->Bits(), other.data(), other.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * s->DataSize());
}
BENCHMARK(BM_Memcpy);

void BM_DrawColor(benchmark::State& state) {
    auto s = Surface();
    auto mask = Channel(true, kWidth, kHeight);
    for (auto _ : state) {
        s->DrawColor(s->GetBounds(), {0, 0}, 200, *mask, toolkit::RGB(10, 120, 240));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawColor);

void BM_DrawShade(benchmark::State& state) {
    auto s = Surface();
    auto levels = Channel(true, kWidth, kHeight);
    for (auto _ : state) {
        s->DrawShade(s->GetBounds(), {0, 0}, *levels);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawShade);

void BM_DrawIndexed(benchmark::State& state) {
    auto s = Surface();
    auto picture = Channel(false, kWidth, kHeight);
    for (auto _ : state) {
        s->DrawIndexed(s->GetBounds(), {0, 0}, 180, *picture);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawIndexed);

void BM_DrawIndexedMasked(benchmark::State& state) {
    auto s = Surface();
    auto picture = Channel(false, kWidth, kHeight);
    auto mask = Channel(true, kWidth, kHeight);
    for (auto _ : state) {
        s->DrawIndexedMasked(s->GetBounds(), {0, 0}, 180, *mask, *picture);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawIndexedMasked);

void BM_DrawFrame(benchmark::State& state) {
    auto s = Surface();
    auto frame = Channel(true, 31, 31);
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
    for (auto _ : state) {
        canvas.DrawText("Install", rect, 0x25);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawText);

} // namespace

BENCHMARK_MAIN();
