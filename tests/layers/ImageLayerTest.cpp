#include <array>
#include <vector>

#include "layers/LayersFixture.h"
#include "support/EncodeJpeg.h"
#include "toolkit/canvas/JPEGImage.h"

namespace layers::testing {
namespace {

// A graphic that records where it was asked to draw.
class TRecordingGraphic : public TGraphic {
public:
    TRecordingGraphic(int32_t W, int32_t H, std::vector<TRect>& Draws) : FW(W), FH(H), FDraws(Draws) {}
    std::string ClassName() const override { return "TRecordingGraphic"; }
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TRecordingGraphic>(FW, FH, FDraws); }
    int32_t Width() const override { return FW; }
    int32_t Height() const override { return FH; }
    void Draw(TCanvas&, const TRect& Rect) const override { FDraws.push_back(Rect); }
    void ReadData(TByteReader&) override {}
    void WriteData(TByteWriter&) const override {}
    void LoadFromBytes(std::span<const uint8_t>) override {}

private:
    int32_t FW, FH;
    std::vector<TRect>& FDraws;
};

// A baseline JPEG file of one grey.
std::vector<uint8_t> MakeJpeg(int Width, int Height) {
    return support::EncodeJpeg(Width, Height, [](int, int) { return std::array<uint8_t, 3>{128, 128, 128}; });
}

TEST_F(LayersTest, CentredPictureWithColourAroundIt) {
    TForm& form = MakeForm(300, 150);
    auto& layer = Make<TImageLayer>(form, {0, 0, 300, 150}, clRed);
    layer.SetImage(MakePicture(100, 50, clLime).get());
    Show(form);
    EXPECT_EQ(PixelAt(form, 100, 50), clLime);
    EXPECT_EQ(PixelAt(form, 199, 99), clLime);
    for (TPoint p : {TPoint{99, 50}, TPoint{100, 49}, TPoint{200, 99}, TPoint{100, 100}, TPoint{0, 0}, TPoint{299, 149}})
        EXPECT_EQ(PixelAt(form, p.X, p.Y), clRed) << p.X << "," << p.Y;
}

TEST_F(LayersTest, OffsetCentresThePictureInTheContentRectangleAndAutoSizeAddsIt) {
    TForm& form = MakeForm(300, 150);
    auto& layer = Make<TImageLayer>(form, {0, 0, 300, 150}, clRed);
    std::vector<TRect> draws;
    auto picture = std::make_unique<TPicture>();
    picture->SetGraphic(std::make_unique<TRecordingGraphic>(100, 50, draws));
    layer.SetImage(picture.get());
    layer.SetOffsetLeft(10);
    Show(form);
    ASSERT_FALSE(draws.empty());
    EXPECT_EQ(draws.back(), (TRect{105, 50, 205, 100}));
    layer.SetAutoSize(true);
    EXPECT_EQ(layer.Width(), 110);
    EXPECT_EQ(layer.Height(), 50);
}

TEST_F(LayersTest, TilesCoverTheUpdateAreaFromTheContentCorner) {
    TForm& form = MakeForm(100, 100);
    auto& layer = Make<TImageLayer>(form, {0, 0, 100, 100}, clRed);
    std::vector<TRect> draws;
    auto picture = std::make_unique<TPicture>();
    picture->SetGraphic(std::make_unique<TRecordingGraphic>(40, 30, draws));
    layer.SetImage(picture.get());
    layer.SetImageAlign(graphics::aTile);
    Show(form);
    std::vector<TRect> expected;
    for (int y = 0; y <= 120; y += 30)
        for (int x = 0; x <= 120; x += 40) expected.push_back(Bounds(x, y, 40, 30));
    EXPECT_EQ(draws, expected);
}

TEST_F(LayersTest, DragScrollingFollowsTheMouseWithinThePicture) {
    struct {
        int dx;
        int expected;
    } cases[] = {{-50, 50}, {-1000, 224}, {80, 0}};
    for (const auto& c : cases) {
        TForm& form = MakeForm(576, 504);
        auto& layer = Make<TImageLayer>(form, {0, 0, 576, 504}, clRed);
        layer.SetImage(MakePicture(800, 600, clLime).get());
        layer.SetImageAlign(graphics::aLeftUp);
        layer.SetAutoScroll(true);
        Show(form);
        Headless->MouseMove(form, {300, 200});
        Headless->MouseDown(form, {300, 200});
        Headless->MouseMove(form, {300 + c.dx, 200}, ssLeft);
        Headless->MouseUp(form, {300 + c.dx, 200});
        App->ProcessMessages();
        EXPECT_EQ(layer.ScrollPos(), (TPoint{c.expected, 0})) << c.dx;
        delete &form;
    }
}

TEST_F(LayersTest, AutoScrollWithAnotherPlacementCatchesTheMouseButDoesNotScroll) {
    TForm& form = MakeForm(200, 100);
    auto& layer = Make<TImageLayer>(form, {0, 0, 200, 100});
    layer.SetImage(MakePicture(400, 300, clLime).get());
    EXPECT_EQ(layer.HitTest({5, 5}), HTTRANSPARENT);
    layer.SetAutoScroll(true);
    EXPECT_EQ(layer.HitTest({5, 5}), HTCLIENT);
    Show(form);
    Headless->MouseDown(form, {100, 50});
    Headless->MouseMove(form, {50, 50}, ssLeft);
    Headless->MouseUp(form, {50, 50});
    App->ProcessMessages();
    EXPECT_EQ(layer.ScrollPos(), (TPoint{0, 0}));
}

TEST_F(LayersTest, HalfScaleDecodesAtOnceAndHalvesTheAutoSize) {
    TForm& form = MakeForm(600, 600);
    auto& layer = Make<TImageLayer>(form, {0, 0, 10, 10}, clRed);
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->LoadFromBytes(MakeJpeg(576, 504));
    auto picture = std::make_unique<TPicture>();
    picture->SetGraphic(std::move(jpeg));
    layer.SetImage(picture.get());
    layer.SetOffsetRight(4);
    layer.SetAutoSize(true);
    EXPECT_EQ(layer.BoundsRect(), (TRect{0, 0, 580, 504}));
    layer.SetScale(toolkit::jsHalf);
    EXPECT_EQ(layer.BoundsRect(), (TRect{0, 0, 292, 252}));

    // A picture of another kind only stores the scale.
    layer.SetImage(MakePicture(100, 40, clLime).get());
    layer.SetScale(toolkit::jsQuarter);
    EXPECT_EQ(layer.Scale(), toolkit::jsQuarter);
    EXPECT_EQ(layer.BoundsRect(), (TRect{0, 0, 292, 252}));
}

TEST_F(LayersTest, ANewPictureRepaintsButKeepsTheSize) {
    TForm& form = MakeForm(300, 150);
    auto& layer = Make<TImageLayer>(form, {0, 0, 300, 150}, clRed);
    layer.SetImage(MakePicture(100, 50, clLime).get());
    layer.SetAutoSize(true);
    Show(form);
    layer.SetImage(MakePicture(60, 20, clYellow).get());
    App->ProcessMessages();
    EXPECT_EQ(layer.BoundsRect(), (TRect{0, 0, 100, 50}));
    EXPECT_EQ(PixelAt(form, 50, 25), clYellow);
}

TEST_F(LayersTest, ImageClientAlignsChildrenInThePictureRectangle) {
    TForm& form = MakeForm(300, 150);
    auto& layer = Make<TImageLayer>(form, {0, 0, 300, 150}, clRed);
    auto& child = Make<TLayer>(layer, {0, 0, 5, 5}, clLime);
    child.SetAlign(TAlign::alClient);
    layer.SetImage(MakePicture(100, 50, clLime).get());
    layer.SetImageClient(true);
    EXPECT_EQ(child.BoundsRect(), (TRect{100, 50, 200, 100}));
}

} // namespace
} // namespace layers::testing
