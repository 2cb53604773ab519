// What the main window's skin costs: one fade step of a 79 x 27 button over the 576 x 504 skin
// (recompose the button's buffer from the skin beneath, blend the glyph, copy out) against its
// 50 ms period (goal: under 500 us), and a full repaint of the skin with its three buttons against
// a 60 Hz frame (goal: under 1.67 ms).
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "layers/Layers.h"
#include "support/EncodeJpeg.h"
#include "toolkit/backends/headless/HeadlessBackend.h"
#include "toolkit/base/Application.h"
#include "toolkit/base/Form.h"
#include "toolkit/canvas/JPEGImage.h"

namespace {

using namespace toolkit;
using namespace layers;

// A progressive JPEG of a busy pattern, like a photographic skin.
std::vector<uint8_t> MakeSkinJpeg(int Width, int Height) {
    const auto pattern = [](int x, int y) {
        return std::array<uint8_t, 3>{static_cast<uint8_t>(x * 7 + y * 3), static_cast<uint8_t>((x ^ y) * 5),
                                      static_cast<uint8_t>(y * 11 - x)};
    };
    return support::EncodeJpeg(Width, Height, pattern, {.Progressive = true});
}

std::unique_ptr<graphics::TChannel> MakeGlyph(int Width, int Height) {
    auto glyph = std::make_unique<graphics::TChannel>(false);
    glyph->SetSize({Width, Height});
    glyph->SetActive(true);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) *glyph->PixelAddress(x, y + 1) = static_cast<uint8_t>(x * 3 + y);
    for (int i = 0; i < 1024; ++i) glyph->Palette()[i] = static_cast<uint8_t>(i * 37);
    return glyph;
}

// The main window's arrangement: a 576 x 504 JPEG skin layer, opaque, with three see-through
// 79 x 27 button layers on it, shown on the headless back end.
struct TSkinWindow {
    TLayersUnit Unit;
    std::unique_ptr<TApplication> App;
    TForm* Form = nullptr;
    TImageLayer* Skin = nullptr;
    std::vector<TButtonLayer*> Buttons;

    TSkinWindow() {
        App = std::make_unique<TApplication>(std::make_unique<THeadlessBackend>(TPoint{1024, 768}));
        Form = new TForm(App.get());
        App->AddForm(*Form);
        Form->Create(TFormSource::Code);
        Form->SetBorderStyle(TBorderStyle::bsNone);
        Form->SetBounds(0, 0, 576, 504);
        Form->SetColor(clBlack);
        Skin = new TImageLayer(Form);
        Skin->SetBounds(0, 0, 576, 504);
        Skin->SetParent(Form);
        auto jpeg = std::make_unique<TJPEGImage>();
        jpeg->LoadFromBytes(MakeSkinJpeg(576, 504));
        Skin->Image().SetGraphic(std::move(jpeg));
        Skin->SetAutoSize(true);
        const auto glyph = MakeGlyph(79, 27);
        for (TPoint at : {TPoint{48, 284}, TPoint{48, 330}, TPoint{48, 376}}) {
            auto* button = new TButtonLayer(Form);
            button->SetLeft(at.X);
            button->SetTop(at.Y);
            button->SetParent(Skin);
            button->SetGlyph(glyph.get());
            button->SetGlyphInactive(0);
            Buttons.push_back(button);
        }
        Form->Show();
        App->ProcessMessages();
    }

    ~TSkinWindow() { App.reset(); }
};

void BM_FadeStep(benchmark::State& state) {
    TSkinWindow window;
    TButtonLayer& button = *window.Buttons[0];
    uint8_t level = 255;
    for (auto _ : state) {
        level = static_cast<uint8_t>(level - 32);
        button.SetGlyphLevel(level);
        window.Form->PaintPending();
    }
}
BENCHMARK(BM_FadeStep)->Unit(benchmark::kMicrosecond);

void BM_FullRepaint(benchmark::State& state) {
    TSkinWindow window;
    for (auto _ : state) {
        // The skin changed: it and every button above it recompose and the whole window repaints.
        window.Skin->LayerChanged(true);
        window.Form->PaintPending();
    }
}
BENCHMARK(BM_FullRepaint)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
