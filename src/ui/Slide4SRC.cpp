/*
 * Farewell slide's form: its empty picture name makes FormCreate load nothing, and after five
 * ticks raise the count to FarewellTickLimit, the sixth tick calls HandOver, which closes the main
 * window.
 */
#include "ui/Slide4SRC.h"

#include "toolkit/base/Timer.h"
#include "toolkit/classes/PropertyTable.h"
#include "toolkit/widgets/AHMFormSlide.h"
#include "toolkit/widgets/Image.h"
#include "ui/MainSRC.h"

namespace ui {

using namespace toolkit;

TSlide4* Slide4 = nullptr;
int TSlide4::SlideTicks = 0;

TSlide4::TSlide4(TComponent* owner) : TSlideForm(owner, SlideTicks, FarewellTickLimit, "") {
    if (!Slide4) Slide4 = this;
}

TSlide4::~TSlide4() {
    if (Slide4 == this) Slide4 = nullptr;
}

const TClassInfo& TSlide4::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i("TSlide4", &TSlideForm::StaticClassInfo());
        TPropertyTable<TSlide4>(i).Field("Slide", &TSlide4::Slide);
        return i;
    }();
    return info;
}

void TSlide4::HandOver() {
    // Without a main window there is nothing to close.
    if (Main) Main->Close();
}

} // namespace ui
