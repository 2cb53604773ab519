#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/Channels.h"
#include "layers/Layers.h"
#include "toolkit/backends/headless/HeadlessBackend.h"
#include "toolkit/base/Application.h"
#include "toolkit/base/Dialogs.h"
#include "toolkit/base/Form.h"
#include "toolkit/canvas/Bitmap.h"

namespace layers::testing {

using namespace toolkit;

// A channel of one value everywhere: a level channel (mask) or a palette channel whose entries
// are all one colour (glyph).
inline std::unique_ptr<graphics::TChannel> MakeChannel(bool Grayscale, int32_t W, int32_t H, uint8_t Value,
                                                       TPixel PaletteColor = {}) {
    auto c = std::make_unique<graphics::TChannel>(Grayscale);
    c->SetSize({W, H});
    c->SetActive(true);
    for (int32_t y = 0; y < H; ++y) std::fill_n(c->PixelAddress(0, y + 1), W, Value);
    for (int i = 0; i < 256; ++i) {
        c->Palette()[4 * i] = PaletteColor.Blue;
        c->Palette()[4 * i + 1] = PaletteColor.Green;
        c->Palette()[4 * i + 2] = PaletteColor.Red;
    }
    return c;
}

// A picture holding a bitmap of one colour.
inline std::unique_ptr<TPicture> MakePicture(int32_t W, int32_t H, TColor Color) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(W, H);
    bitmap->Canvas()->Brush().Color = Color;
    bitmap->Canvas()->FillRect({0, 0, W, H});
    auto picture = std::make_unique<TPicture>();
    picture->SetGraphic(std::move(bitmap));
    return picture;
}

// Unit Layers started around an application on the headless back end with its virtual clock; the
// unit is made first and ends last, as program entry does it.
class LayersTest : public ::testing::Test {
protected:
    LayersTest() {
        auto backend = std::make_unique<THeadlessBackend>(TPoint{800, 600});
        Headless = backend.get();
        App = std::make_unique<TApplication>(std::move(backend));
        App->SetDialogs(std::make_unique<TScriptedDialogs>());
    }

    // A shown borderless form of a plain colour at (0, 0).
    TForm& MakeForm(int Width = 200, int Height = 100, TColor Color = clBlue) {
        auto* form = new TForm(App.get());
        form->SetName("Form" + std::to_string(App->Forms().size() + 1));
        App->AddForm(*form);
        form->Create(TFormSource::Code);
        form->SetBounds(0, 0, Width, Height);
        form->SetBorderStyle(TBorderStyle::bsNone);
        form->SetColor(Color);
        return *form;
    }

    template <class T>
    T& Make(TWinControl& Parent, TRect Bounds, TColor Color = clNone) {
        auto* layer = new T(Parent.TopForm() ? static_cast<TComponent*>(Parent.TopForm()) : App.get());
        layer->SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
        if (Color != clNone) layer->SetColor(Color);
        if (Color == clNone) {
            layer->SetColor(clNone);
            layer->SetParentColor(false);
        }
        layer->SetParent(&Parent);
        return *layer;
    }

    void Show(TForm& Form) {
        Form.Show();
        App->ProcessMessages();
    }

public:
    // The colour of a framebuffer pixel as a TColor (red in the low byte).
    static TColor PixelAt(const TForm& Form, int X, int Y) {
        const uint8_t* p = Form.Framebuffer()->Pixels().PixelAt(X, Y);
        return RGB(p[2], p[1], p[0]);
    }

protected:
    TLayersUnit Unit;
    THeadlessBackend* Headless = nullptr;
    std::unique_ptr<TApplication> App;
};

} // namespace layers::testing
