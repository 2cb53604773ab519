/*
 * Tests of TImageLayer on the LayersTest fixture. They cover centred, offset, tiled and left-up
 * placement of the picture, auto-sizing, drag scrolling, decoding JPEG pictures at a smaller scale
 * with the busy cursor, and aligning children inside the picture. Pictures come from the fixture's
 * MakePicture or from JPEG files encoded in memory here. A recording graphic captures each
 * rectangle the layer asks it to draw, so placement can be checked without reading pixels. Each
 * test builds a form, adds layers, shows the form and then reads framebuffer pixels, recorded
 * rectangles or layer geometry.
 */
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
    // The graphic keeps a reference to the caller's vector, so that vector must outlive the
    // graphic and every clone of it. Clone hands the same vector to the copy, so draws made
    // through a copy are recorded in the same place.
    TRecordingGraphic(int32_t W, int32_t H, std::vector<TRect>& Draws) : FW(W), FH(H), FDraws(Draws) {}
    std::string ClassName() const override { return "TRecordingGraphic"; }
    std::unique_ptr<TGraphic> Clone() const override { return std::make_unique<TRecordingGraphic>(FW, FH, FDraws); }
    int32_t Width() const override { return FW; }
    int32_t Height() const override { return FH; }
    // The canvas is ignored. Only the target rectangle is appended, in call order, so draws.back()
    // is the last paint.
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
    // EncodeJpeg asks the callback for the RGB of each pixel. Here every pixel gets the same
    // value.
    return support::EncodeJpeg(Width, Height, [](int, int) { return std::array<uint8_t, 3>{128, 128, 128}; });
}

// A picture holding a JPEG picture of the given file.
std::unique_ptr<TPicture> JpegPicture(const std::vector<uint8_t>& File) {
    auto jpeg = std::make_unique<TJPEGImage>();
    jpeg->LoadFromBytes(File);
    auto picture = std::make_unique<TPicture>();
    picture->SetGraphic(std::move(jpeg));
    return picture;
}

// A progressive JPEG file cut inside its second scan header: its frame header reads, decoding fails.
std::vector<uint8_t> DamagedJpeg() {
    std::vector<uint8_t> file = support::EncodeJpeg(
        64, 48, [](int x, int y) { return std::array<uint8_t, 3>{uint8_t(x * 4), uint8_t(y * 5), 60}; },
        {.Progressive = true});
    int scans = 0;
    // The loop looks for the two-byte start-of-scan marker. ++scans only runs when both bytes
    // match, so the count is of markers. If no second marker is found, the file is returned uncut.
    for (size_t i = 0; i + 1 < file.size(); ++i)
        if (file[i] == 0xFF && file[i + 1] == 0xDA && ++scans == 2) {
            // Cuts the file at the marker plus four bytes: the scan header's length field and the
            // first bytes after it.
            file.resize(i + 6);
            break;
        }
    return file;
}

// A 100x50 picture centred in 300x150 starts at ((300-100)/2, (150-50)/2) = (100, 50) and covers x
// 100..199 and y 50..99. The probes lie one pixel outside each edge or at the layer corners, so
// they must show the layer's red.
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

// With OffsetLeft 10 the content rectangle is x 10..300, 290 wide. The picture is centred there:
// 10 + (290-100)/2 = 105, and top (150-50)/2 = 50. AutoSize then gives the picture size plus the
// offset: 100+10 = 110 by 50.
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

// A 40x30 tile is drawn from the content corner at (0, 0). The expected list is row by row, left
// to right, with x stepping 0..120 by 40 and y 0..120 by 30, giving 4 x 5 = 20 draws.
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

// An 800x600 picture left-up in a 576x504 layer can scroll at most 800-576 = 224 across. The
// content follows the mouse, so dragging 50 left scrolls to 50. Dragging 1000 left clamps at 224,
// and dragging right from 0 clamps at 0.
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
        // ssLeft reports the left button held during this move, which makes it a drag.
        Headless->MouseMove(form, {300 + c.dx, 200}, ssLeft);
        Headless->MouseUp(form, {300 + c.dx, 200});
        App->ProcessMessages();
        EXPECT_EQ(layer.ScrollPos(), (TPoint{c.expected, 0})) << c.dx;
        // Each case builds its own form, and it is deleted here so the next case starts fresh.
        delete &form;
    }
}

// The layer has no colour and the default placement. Its hit test lets the mouse through until
// AutoScroll makes it catch the mouse. Even then a drag leaves the scroll position at the origin,
// because only the left-up placement scrolls.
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

// SetScale changes the bounds straight away, with no message processing, which shows the JPEG is
// decoded inside the call. The full size is 576x504 plus OffsetRight 4 = 580x504. Half scale is
// 288x252 plus 4 = 292x252.
TEST_F(LayersTest, HalfScaleDecodesAtOnceAndHalvesTheAutoSize) {
    TForm& form = MakeForm(600, 600);
    auto& layer = Make<TImageLayer>(form, {0, 0, 10, 10}, clRed);
    layer.SetImage(JpegPicture(MakeJpeg(576, 504)).get());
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

// Scale decodes under the busy arrow and puts back the cursor shown before, also when the picture
// fails to decode.
TEST_F(LayersTest, ScaleDecodesUnderTheBusyArrowAndPutsTheCursorBack) {
    struct Case {
        const char* Name;
        bool Damaged;
        TCursor Before;
    };
    const Case cases[] = {
        {"sound picture", false, crDefault},
        {"sound picture under an hourglass", false, crHourGlass},
        {"damaged picture", true, crDefault},
        {"damaged picture under an hourglass", true, crHourGlass},
    };
    TForm& form = MakeForm(100, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case adds a new layer to the same form and loads either the cut file or a sound
        // one.
        auto& layer = Make<TImageLayer>(form, {0, 0, 100, 100}, clRed);
        layer.SetImage(JpegPicture(c.Damaged ? DamagedJpeg() : MakeJpeg(64, 48)).get());
        Screen->SetCursor(c.Before);
        // Only cursor changes made after this point are compared, so entries from earlier cases
        // and from SetCursor itself are excluded.
        const size_t shownBefore = Headless->CursorHistory().size();
        if (c.Damaged)
            EXPECT_THROW(layer.SetScale(toolkit::jsHalf), EInvalidGraphic);
        else
            layer.SetScale(toolkit::jsHalf);
        const std::vector<TCursor> shown(Headless->CursorHistory().begin() + static_cast<ptrdiff_t>(shownBefore),
                                         Headless->CursorHistory().end());
        // Exactly two changes are expected, the busy cursor and then the cursor from before. This
        // holds even when EInvalidGraphic leaves SetScale.
        EXPECT_EQ(shown, (std::vector<TCursor>{crAppStart, c.Before}));
        EXPECT_EQ(Screen->Cursor(), c.Before);
    }
}

// The whole cursor history is checked, so neither the empty layer nor the bitmap layer may touch
// the cursor. The bitmap layer still stores the scale.
TEST_F(LayersTest, ScaleWithoutAJpegPictureLeavesTheCursorAlone) {
    TForm& form = MakeForm(100, 100);
    auto& empty = Make<TImageLayer>(form, {0, 0, 50, 50}, clRed);
    auto& bitmap = Make<TImageLayer>(form, {50, 0, 100, 50}, clRed);
    bitmap.SetImage(MakePicture(20, 10, clLime).get());
    empty.SetScale(toolkit::jsHalf);
    bitmap.SetScale(toolkit::jsEighth);
    EXPECT_EQ(bitmap.Scale(), toolkit::jsEighth);
    EXPECT_TRUE(Headless->CursorHistory().empty());
}

// AutoSize fixed the bounds at 100x50 for the first picture. The smaller 60x20 picture keeps them
// and is centred at x 20..80, y 15..35, which includes the probe at (50, 25).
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

// With ImageClient the alClient child fills the centred picture rectangle, x 100..200 and y
// 50..100, not the whole 300x150 layer.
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
