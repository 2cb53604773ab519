#include "ui/SlideForm.h"

#include <exception>
#include <optional>

#include "toolkit/classes/ClassInfo.h"
#include "toolkit/classes/PropertyTable.h"
#include "toolkit/base/Timer.h"
#include "toolkit/canvas/JPEGImage.h"
#include "ui/MainSRC.h"
#include "toolkit/widgets/Image.h"

namespace ui {

using namespace toolkit;

TSlideForm::TSlideForm(TComponent* owner, int& slideTicks, int tickLimit, std::string pictureFile)
    : TForm(owner), FSlideTicks(slideTicks), FTickLimit(tickLimit), FPictureFile(std::move(pictureFile)) {
    PublishMethod("FormCreate", &TSlideForm::FormCreate);
    PublishMethod("FormShow", &TSlideForm::FormShow);
    PublishMethod("Timer1Timer", &TSlideForm::Timer1Timer);
}

const TClassInfo& TSlideForm::StaticClassInfo() {
    static const TClassInfo info = [] {
        TClassInfo i("TSlideForm", &TForm::StaticClassInfo());
        TPropertyTable<TSlideForm>(i).Field("Timer1", &TSlideForm::Timer1);
        return i;
    }();
    return info;
}

void TSlideForm::FormCreate(TObject*) {
    // The pictures the main window's start-up unpacked; none when it did not get that far.
    const std::string tempDir = RunTempDir();
    if (tempDir.empty() || FPictureFile.empty()) return;
    TPicture& picture = Picture()->Picture();
    try {
        picture.LoadFromFile(tempDir + FPictureFile);
        // Loading reads no more than the header: decoding the whole picture now turns data damaged
        // past it into a missing picture here, rather than an error at every paint.
        if (auto* jpeg = dynamic_cast<TJPEGImage*>(picture.Graphic())) jpeg->DIBNeeded();
        if (picture.Graphic() && picture.Graphic()->Empty()) picture.SetGraphic(nullptr);
    } catch (const std::exception&) {
        // The slide stays empty and shows its own colour.
        picture.SetGraphic(nullptr);
    }
}

void TSlideForm::FormShow(TObject*) {
    FSlideTicks = 0;
    Timer1->SetEnabled(true);
}

void TSlideForm::Timer1Timer(TObject*) {
    if (FSlideTicks == FTickLimit) {
        FSlideTicks = 0;
        Timer1->SetEnabled(false);
        HandOver();
    } else {
        ++FSlideTicks;
    }
}

} // namespace ui
