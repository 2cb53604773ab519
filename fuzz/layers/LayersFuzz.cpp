// Stored descriptions of layers are untrusted: whatever they hold (offsets, placements, masks,
// glyphs, pictures, sizes), reading must end in an error or a form whose layers paint and answer
// hit tests without reading or writing outside their memory.
#include <cstdint>
#include <exception>
#include <string_view>

#include "layers/Layers.h"
#include "toolkit/base/Form.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/classes/Description.h"
#include "toolkit/classes/DescriptionReader.h"

namespace {

void Exercise(toolkit::TWinControl& control, toolkit::TCanvas& canvas) {
    for (toolkit::TControl* child : control.Controls()) {
        auto* windowed = dynamic_cast<toolkit::TWinControl*>(child);
        if (!windowed) continue;
        for (int y = -2; y < 40; y += 3)
            for (int x = -2; x < 90; x += 3) windowed->HitTest({x, y});
        if (windowed->Width() <= 4096 && windowed->Height() <= 4096) windowed->PaintTo(canvas, 0, 0);
        Exercise(*windowed, canvas);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace toolkit;
    // The unit lives for the whole run; every form below is gone before it ends.
    static layers::TLayersUnit unit;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        TDescriptionObject tree = ParseDescription(text);
        tree.ClassName = "TForm";
        TForm form(nullptr);
        ReadDescription(form, tree);
        TBitmap target;
        target.SetSize(64, 48);
        Exercise(form, *target.Canvas());
    } catch (const std::exception&) {
        // Refused input: any error is a fine answer.
    }
    return 0;
}
