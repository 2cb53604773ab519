// Release content that is damaged, or that fails when drawn, on the headless window with the virtual
// clock: the slideshow goes on and a close request still ends the run through the farewell.
#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "support/EncodeJpeg.h"
#include "toolkit/canvas/JPEGImage.h"
#include "toolkit/widgets/AHMFormSlide.h"
#include "toolkit/widgets/Image.h"
#include "ui/InstallerFixture.h"

namespace ui::testing {
namespace {

using namespace toolkit;

std::vector<uint8_t> ProgressiveJpeg() {
    return support::EncodeJpeg(160, 120,
                               [](int x, int y) {
                                   return std::array<uint8_t, 3>{uint8_t(x), uint8_t(y * 2), 90};
                               },
                               {.Progressive = true});
}

// Offsets of the scan headers (FF DA) of a JPEG file.
std::vector<size_t> ScanHeaders(const std::vector<uint8_t>& file) {
    std::vector<size_t> scans;
    for (size_t i = 0; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xDA) scans.push_back(i);
    return scans;
}

// Its frame header reads; decoding fails on the cut scan header ("Bogus marker length").
std::vector<uint8_t> CutInsideALaterScanHeader() {
    std::vector<uint8_t> file = ProgressiveJpeg();
    file.resize(ScanHeaders(file).at(3) + 6);
    return file;
}

// Decodes with a warning: the scans before the cut give the whole picture, coarser.
std::vector<uint8_t> CutInsideLaterScanData() {
    std::vector<uint8_t> file = ProgressiveJpeg();
    const std::vector<size_t> scans = ScanHeaders(file);
    file.resize((scans.at(5) + scans.at(6)) / 2);
    return file;
}

std::vector<uint8_t> NoBytes() {
    return {};
}

std::vector<uint8_t> TextNamedJpeg() {
    const std::string text = "not a picture at all\r\n";
    return {text.begin(), text.end()};
}

struct SlidePictureCase {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    bool shown; // false: the slide stays empty, as without a file
};

class DamagedSlidePictureTest : public InstallerTest,
                                public ::testing::WithParamInterface<SlidePictureCase> {};

// KUV2.jpg is the damaged one; the cycle, the boxes shown and the farewell are watched throughout.
TEST_P(DamagedSlidePictureTest, SlideStaysEmptyOrShowsWhatDecodesAndTheRunGoesOn) {
    CopySlidePictures({"KUV1.jpg", "KUV3.jpg"});
    PlaceInTempFolder("KUV2.jpg", GetParam().bytes());
    StartInstaller();
    Dialogs->Shown.clear(); // the start-up's own box: no package in this program

    TGraphic* graphic = Slide2->Slide->Picture().Graphic();
    if (GetParam().shown) {
        ASSERT_NE(graphic, nullptr);
        auto* jpeg = dynamic_cast<TJPEGImage*>(graphic);
        ASSERT_NE(jpeg, nullptr);
        EXPECT_EQ(jpeg->Width(), 160);
        EXPECT_GT(jpeg->WarningCount(), 0) << "decoded before the first paint";
    } else {
        EXPECT_EQ(graphic, nullptr);
    }
    EXPECT_NE(Slide3->Slide->Picture().Graphic(), nullptr);

    const struct {
        std::uint64_t at;
        TForm* slide;
    } timeline[] = {{9500, Slide2}, {18500, Slide3}, {27500, Slide1}, {36500, Slide2}};
    std::uint64_t now = 0;
    for (const auto& t : timeline) {
        RunFor(t.at - now);
        now = t.at;
        EXPECT_EQ(Main->FormSlide->CurrentForm(), t.slide) << "at " << t.at << " ms";
    }
    EXPECT_TRUE(Dialogs->Shown.empty()) << Dialogs->Shown[0].Text;

    Headless->CloseWindow(*Main);
    RunFor(500);
    EXPECT_EQ(Main->FormSlide->CurrentForm(), Slide4);
    RunFor(5000);
    EXPECT_TRUE(Main->Visible());
    RunFor(1000);
    EXPECT_FALSE(Main->Visible());
    EXPECT_TRUE(Dialogs->Shown.empty()) << Dialogs->Shown[0].Text;
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, DamagedSlidePictureTest,
    ::testing::Values(SlidePictureCase{"CutInsideALaterScanHeader", CutInsideALaterScanHeader, false},
                      SlidePictureCase{"ZeroBytes", NoBytes, false},
                      SlidePictureCase{"NotAJpeg", TextNamedJpeg, false},
                      SlidePictureCase{"CutInsideLaterScanData", CutInsideLaterScanData, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A picture that knows its size and raises whenever it is drawn.
class TUndrawableGraphic : public TGraphic {
public:
    std::string ClassName() const override { return "TUndrawableGraphic"; }
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TUndrawableGraphic>(); }
    int32_t Width() const override { return 410; }
    int32_t Height() const override { return 300; }
    void Draw(TCanvas&, const TRect&) const override { throw EInvalidGraphic("cannot draw this picture"); }
    void ReadData(TByteReader&) override {}
    void WriteData(TByteWriter&) const override {}
    void LoadFromBytes(std::span<const uint8_t>) override {}
};

struct UndrawableCase {
    const char* name;
    int slide;             // whose picture fails when drawn: 1 to 4
    std::uint64_t closeAt; // when the system's close request arrives
    int shownThen;         // the slide shown at that moment
};

class UndrawablePictureTest : public InstallerTest, public ::testing::WithParamInterface<UndrawableCase> {};

TEST_P(UndrawablePictureTest, ACloseRequestStillReachesTheFarewellAndClosesSixSecondsLater) {
    CopySlidePictures();
    StartInstaller();
    Dialogs->Shown.clear(); // the start-up's own box: no package in this program
    TSlideForm* slides[] = {Slide1, Slide2, Slide3, Slide4};
    slides[GetParam().slide - 1]->Picture()->Picture().SetGraphic(std::make_unique<TUndrawableGraphic>());

    RunFor(GetParam().closeAt);
    ASSERT_EQ(Main->FormSlide->CurrentForm(), slides[GetParam().shownThen - 1]);
    EXPECT_FALSE(Main->FormSlide->Running());
    Headless->CloseWindow(*Main);
    RunFor(500);
    EXPECT_EQ(Main->FormSlide->CurrentForm(), Slide4);
    EXPECT_FALSE(Main->FormSlide->Running());
    RunFor(5000);
    EXPECT_TRUE(Main->Visible());
    RunFor(1000);
    EXPECT_FALSE(Main->Visible());
    // The drawing errors are reported as any handler's; nothing else went wrong.
    for (const auto& box : Dialogs->Shown) EXPECT_EQ(box.Text, "cannot draw this picture");
}

INSTANTIATE_TEST_SUITE_P(Slides, UndrawablePictureTest,
                         ::testing::Values(UndrawableCase{"FirstSlideWhileShown", 1, 3000, 1},
                                           UndrawableCase{"SecondSlideWhileShown", 2, 12000, 2},
                                           UndrawableCase{"SecondSlideAfterItsStay", 2, 21000, 3},
                                           UndrawableCase{"FarewellSlide", 4, 3000, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ui::testing
