/*
 * Tests of TLayer on the LayersTest fixture. They cover see-through layers without a colour,
 * opaque layers, offsets as margins, caption drawing and effects, masks that decide hit testing,
 * how a change invalidates overlapping layers, buffer resizing, outer and offset realignment, and
 * enter and leave events. ColorsIn collects the framebuffer colours of a rectangle. HasRedInk
 * looks at the red channel alone to spot caption ink over faces whose colour has no strong red.
 */
#include <algorithm>
#include <set>

#include "layers/LayersFixture.h"
#include "toolkit/base/MouseDispatcher.h"

namespace layers::testing {
namespace {

// Every distinct colour inside a rectangle of the framebuffer.
std::set<TColor> ColorsIn(const TForm& Form, TRect Rect) {
    // The rectangle is half-open: Right and Bottom are excluded, and an empty rectangle gives an
    // empty set.
    std::set<TColor> colors;
    for (int y = Rect.Top; y < Rect.Bottom; ++y)
        for (int x = Rect.Left; x < Rect.Right; ++x) colors.insert(LayersTest::PixelAt(Form, x, y));
    return colors;
}

// Red caption ink over a navy or lime face: whole pixels, or edges blended at least half way.
bool HasRedInk(const std::set<TColor>& colors) {
    // Masks the low byte of each colour, where TColor keeps red, and tests it against 0x80.
    return std::any_of(colors.begin(), colors.end(),
                       [](TColor color) { return (static_cast<uint32_t>(color) & 0xFF) >= 0x80; });
}

// The glass layer has no colour, so it is transparent and unbuffered. The lime sibling below it
// and the navy skin show through, including at (150, 90), which lies outside the glass.
TEST_F(LayersTest, SeeThroughLayerShowsParentFaceAndLowerSiblingsPlusCaptionAndLetsTheMouseThrough) {
    TForm& form = MakeForm(200, 100);
    auto& skin = Make<TLayer>(form, {0, 0, 200, 100}, clNavy);
    auto& lower = Make<TLayer>(skin, {10, 10, 50, 40}, clLime);
    auto& glass = Make<TLayer>(skin, {0, 0, 120, 80});
    Show(form);
    EXPECT_TRUE(IsTransparent(glass));
    EXPECT_FALSE(glass.UsesBuffer());
    EXPECT_EQ(PixelAt(form, 20, 20), clLime);
    EXPECT_EQ(PixelAt(form, 100, 70), clNavy);
    EXPECT_EQ(PixelAt(form, 150, 90), clNavy);

    TFont font = glass.Font();
    font.Color = clRed;
    glass.SetFont(font);
    glass.SetCaption("XXXX");
    App->ProcessMessages();
    EXPECT_TRUE(HasRedInk(ColorsIn(form, {0, 0, 120, 80})));
    // Only caption ink is drawn, with no background. The top ten rows of the glass, above the
    // centred caption, stay exactly navy, and the lime sibling still shows at (12, 12).
    EXPECT_EQ(ColorsIn(form, {0, 0, 120, 10}), std::set<TColor>{clNavy});
    EXPECT_EQ(PixelAt(form, 12, 12), clLime);

    // FindTarget passes over the glass: at (20, 20) it finds the lime sibling below, and at (100,
    // 70) it finds the skin.
    EXPECT_EQ(TMouseDispatcher::FindTarget(form, {20, 20}), &lower);
    EXPECT_EQ(TMouseDispatcher::FindTarget(form, {100, 70}), &skin);
}

// A layer with its own colour fills its whole rectangle red, hiding the lime sibling. It needs no
// buffer and catches the mouse at every probed point, corners included.
TEST_F(LayersTest, OpaqueLayerPaintsNoBackgroundAndCatchesTheMouseEverywhere) {
    TForm& form = MakeForm(200, 100);
    auto& skin = Make<TLayer>(form, {0, 0, 200, 100}, clNavy);
    Make<TLayer>(skin, {10, 10, 50, 40}, clLime);
    auto& top = Make<TLayer>(skin, {0, 0, 100, 60}, clRed);
    Show(form);
    EXPECT_FALSE(IsTransparent(top));
    EXPECT_EQ(ColorsIn(form, {0, 0, 100, 60}), std::set<TColor>{clRed});
    EXPECT_FALSE(top.Buffer().Active());
    for (TPoint p : {TPoint{0, 0}, TPoint{20, 20}, TPoint{99, 59}}) EXPECT_EQ(top.HitTest(p), HTCLIENT);
    EXPECT_EQ(TMouseDispatcher::FindTarget(form, {20, 20}), &top);
}

// Offsets of 10, 5, 20 and 15 deflate the 100x60 client to {10, 5, 100-20, 60-15} = {10, 5, 80,
// 45}. Only that area is red. The probes lie in the left, top, right and bottom margins, where the
// navy skin shows through.
TEST_F(LayersTest, PositiveOffsetsAreSeeThroughMarginsNegativeOnesAreNot) {
    TForm& form = MakeForm(200, 100);
    auto& skin = Make<TLayer>(form, {0, 0, 200, 100}, clNavy);
    auto& framed = Make<TLayer>(skin, {0, 0, 100, 60}, clRed);
    framed.SetOffsetLeft(10);
    framed.SetOffsetTop(5);
    framed.SetOffsetRight(20);
    framed.SetOffsetBottom(15);
    Show(form);
    EXPECT_TRUE(IsTransparent(framed));
    EXPECT_EQ(DeflateByOffsets(framed, framed.ClientRect()), (TRect{10, 5, 80, 45}));
    EXPECT_EQ(InflateByOffsets(framed, TRect{10, 5, 80, 45}), framed.ClientRect());
    EXPECT_EQ(ColorsIn(form, {10, 5, 80, 45}), std::set<TColor>{clRed});
    for (TPoint p : {TPoint{5, 30}, TPoint{50, 2}, TPoint{90, 30}, TPoint{50, 50}}) EXPECT_EQ(PixelAt(form, p.X, p.Y), clNavy);

    // A negative offset pushes the content out past the client edge instead of leaving a margin,
    // so this layer is not transparent.
    auto& bleeding = Make<TLayer>(skin, {120, 0, 180, 60}, clRed);
    bleeding.SetOffsetLeft(-10);
    EXPECT_FALSE(IsTransparent(bleeding));
    EXPECT_EQ(DeflateByOffsets(bleeding, bleeding.ClientRect()).Left, -10);
}

// The form is grey, so any black or white pixel can only come from a caption copy. No effect adds
// neither, shadow adds black, and emboss adds both.
TEST_F(LayersTest, CaptionEffectsDrawShadowAndEmbossCopies) {
    struct {
        TTextFX fx;
        bool black, white;
    } cases[] = {{tfxNone, false, false}, {tfxShadow, true, false}, {tfxEmboss, true, true}};
    for (const auto& c : cases) {
        TForm& form = MakeForm(200, 60, clGray);
        auto& layer = Make<TLayer>(form, {0, 0, 200, 60});
        TFont font = layer.Font();
        font.Color = clRed;
        font.Height = 20;
        layer.SetFont(font);
        layer.SetCaption("MWM");
        layer.SetCaptionFX(c.fx);
        Show(form);
        const auto colors = ColorsIn(form, form.ClientRect());
        SCOPED_TRACE(static_cast<int>(c.fx));
        EXPECT_TRUE(colors.contains(clRed));
        EXPECT_EQ(colors.contains(clBlack), c.black);
        EXPECT_EQ(colors.contains(clWhite), c.white);
        delete &form;
    }
}

// With an empty caption, changing the effect or the placement leaves ChangeCount at zero and the
// invalid region empty.
TEST_F(LayersTest, CaptionEffectOrPlacementOfAnEmptyCaptionRepaintsNothing) {
    TForm& form = MakeForm();
    auto& layer = Make<TLayer>(form, {0, 0, 100, 50});
    Show(form);
    layer.SetCaptionFX(tfxEmboss);
    layer.SetCaptionAlign(graphics::aLeftUp);
    EXPECT_EQ(layer.ChangeCount(), 0);
    EXPECT_TRUE(layer.InvalidRegion().IsEmpty());
}

// Each placement is paired with the flag word CaptionFlags must return for it. The streamed
// placement number names the failing row.
TEST_F(LayersTest, CaptionPlacementsUseTheirTextFlags) {
    const std::pair<graphics::TAligns, uint32_t> table[] = {
        {graphics::aCenter, 0x25}, {graphics::aLeft, 0x24},     {graphics::aUp, 0x01},
        {graphics::aRight, 0x26},  {graphics::aDown, 0x29},     {graphics::aLeftUp, 0x00},
        {graphics::aLeftDown, 0x28}, {graphics::aRightUp, 0x02}, {graphics::aRightDown, 0x2A}};
    for (auto [align, flags] : table) EXPECT_EQ(CaptionFlags(align), flags) << static_cast<int>(align);
}

// The 10x10 mask is centred in the 40x40 layer, at x and y 15..24, so (20, 20) reads the mask and
// (2, 2) lies outside it. In the table, levels up to 63 and from 193 catch the mouse, and levels
// 64 to 192 let it through.
TEST_F(LayersTest, MaskLevelsDecideWhereAColourlessLayerCatchesTheMouse) {
    TForm& form = MakeForm();
    auto& layer = Make<TLayer>(form, {0, 0, 40, 40});
    const std::pair<uint8_t, bool> table[] = {{0, true},    {63, true},   {64, false}, {127, false},
                                              {128, false}, {192, false}, {193, true}, {255, true}};
    for (auto [level, catches] : table) {
        // Each row replaces the mask with one of a single level and sets the placement again.
        layer.SetMask(MakeChannel(true, 10, 10, level).get());
        layer.SetMaskAlign(graphics::aCenter);
        EXPECT_EQ(layer.HitTest({20, 20}), catches ? HTCLIENT : HTTRANSPARENT) << int{level};
        // Outside the placed mask nothing is caught.
        EXPECT_EQ(layer.HitTest({2, 2}), HTTRANSPARENT);
    }
}

// A level-0 mask catches when centred. In every frame placement, the probes at the corners, near a
// corner and at the centre all let the mouse through. Once the layer has a colour, every point
// catches, even over a mask level that would not.
TEST_F(LayersTest, FramePlacementsNeverCatchAndAColourAlwaysCatches) {
    TForm& form = MakeForm();
    auto& layer = Make<TLayer>(form, {0, 0, 40, 40});
    layer.SetMask(MakeChannel(true, 5, 5, 0).get());
    for (auto align : {graphics::aFrame, graphics::aFrameLeft, graphics::aFrameTop, graphics::aFrameRight,
                       graphics::aFrameBottom}) {
        layer.SetMaskAlign(align);
        for (TPoint p : {TPoint{0, 0}, TPoint{2, 2}, TPoint{20, 20}, TPoint{39, 39}}) EXPECT_EQ(layer.HitTest(p), HTTRANSPARENT);
    }
    layer.SetColor(clRed);
    layer.SetMask(MakeChannel(true, 5, 5, 128).get());
    layer.SetMaskAlign(graphics::aCenter);
    for (TPoint p : {TPoint{0, 0}, TPoint{20, 20}}) EXPECT_EQ(layer.HitTest(p), HTCLIENT);
}

// The mask is all level 128, which lets the mouse through, except one pixel at 0. Tiling from the
// layer origin repeats that pixel wherever x and y are both 1 modulo 3. Points outside the layer
// never catch.
TEST_F(LayersTest, TiledMaskHitTestReadsInsideTheMask) {
    TForm& form = MakeForm();
    auto& layer = Make<TLayer>(form, {0, 0, 40, 40});
    auto mask = MakeChannel(true, 3, 3, 128);
    *mask->PixelAddress(1, 2) = 0; // (1, 1) top-down catches
    layer.SetMask(mask.get());
    layer.SetMaskAlign(graphics::aTile);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_EQ(layer.HitTest({x, y}), x % 3 == 1 && y % 3 == 1 ? HTCLIENT : HTTRANSPARENT) << x << "," << y;
    EXPECT_EQ(layer.HitTest({-1, 5}), HTTRANSPARENT);
    EXPECT_EQ(layer.HitTest({40, 5}), HTTRANSPARENT);
}

// LayerChanged counts nothing before the form is shown or while the layer is hidden. After Show it
// counts one change, even with false as its argument.
TEST_F(LayersTest, LayerChangedOnAHiddenLayerOrWithoutAWindowChangesNothing) {
    TForm& form = MakeForm();
    auto& layer = Make<TLayer>(form, {0, 0, 100, 50});
    layer.LayerChanged(true);
    EXPECT_EQ(layer.ChangeCount(), 0);
    Show(form);
    layer.Hide();
    App->ProcessMessages();
    layer.LayerChanged(true);
    EXPECT_EQ(layer.ChangeCount(), 0);
    EXPECT_TRUE(layer.InvalidRegion().IsEmpty());
    layer.Show();
    App->ProcessMessages();
    layer.LayerChanged(false);
    EXPECT_EQ(layer.ChangeCount(), 1);
}

// The lime layer covers 0..50 and overlaps the first see-through layer in 40..50 by 40..50, which
// is {0, 0, 10, 10} in that layer's coordinates. It overlaps the second only in rows 45..50, which
// is {0, 0, 30, 5}. The opaque red layer above it is not invalidated.
TEST_F(LayersTest, AChangeInvalidatesSeeThroughLayersAboveOnlyWhereTheyOverlap) {
    TForm& form = MakeForm(200, 200);
    auto& skin = Make<TLayer>(form, {0, 0, 200, 200}, clNavy);
    auto& changed = Make<TLayer>(skin, {0, 0, 50, 50}, clLime);
    auto& first = Make<TLayer>(skin, {40, 40, 80, 80});
    auto& second = Make<TLayer>(skin, {0, 45, 30, 70});
    auto& opaque = Make<TLayer>(skin, {0, 0, 10, 10}, clRed);
    Show(form);
    changed.LayerChanged(false);
    EXPECT_EQ(first.ChangeCount(), 1);
    EXPECT_EQ(first.InvalidRegion().BoundingBox(), (TRect{0, 0, 10, 10}));
    EXPECT_EQ(second.ChangeCount(), 1);
    EXPECT_EQ(second.InvalidRegion().BoundingBox(), (TRect{0, 0, 30, 5}));
    EXPECT_EQ(opaque.ChangeCount(), 0);
    // Flushes the pending repaints so the second half starts with empty invalid regions.
    App->ProcessMessages();

    // A change of the skin invalidates each see-through child over its whole client, but leaves
    // the opaque lime child alone.
    skin.LayerChanged(false);
    EXPECT_EQ(first.InvalidRegion().BoundingBox(), first.ClientRect());
    EXPECT_EQ(second.InvalidRegion().BoundingBox(), second.ClientRect());
    EXPECT_TRUE(changed.InvalidRegion().IsEmpty());
}

// A colourless layer with a mask paints through a buffer the size of its bounds. Resizing makes a
// buffer of the new size without counting a change.
TEST_F(LayersTest, ResizingABufferedLayerRecreatesItsBuffer) {
    TForm& form = MakeForm(200, 100);
    auto& skin = Make<TLayer>(form, {0, 0, 200, 100}, clNavy);
    auto& masked = Make<TLayer>(skin, {0, 0, 40, 30});
    masked.SetMask(MakeChannel(true, 3, 3, 255).get());
    Show(form);
    ASSERT_TRUE(masked.Buffer().Active());
    EXPECT_EQ(masked.Buffer().GetBounds(), (TRect{0, 0, 40, 30}));
    EXPECT_EQ(masked.ChangeCount(), 0);
    masked.SetBounds(0, 0, 60, 50);
    App->ProcessMessages();
    EXPECT_EQ(masked.Buffer().GetBounds(), (TRect{0, 0, 60, 50}));
    EXPECT_EQ(masked.ChangeCount(), 0);
    // The frame mask lightens the whole layer against the navy face.
    EXPECT_NE(PixelAt(form, 55, 45), clNavy);
}

// SetOuter moves the alClient child in by 5 on every side without counting a change. An offset
// adds to the outer margin, 5 + 10 = 15 on the left, and counts one change.
TEST_F(LayersTest, OffsetsRealignAndRepaintOuterOnlyRealigns) {
    TForm& form = MakeForm(200, 100);
    auto& layer = Make<TLayer>(form, {0, 0, 200, 100}, clNavy);
    auto& child = Make<TLayer>(layer, {0, 0, 10, 10}, clRed);
    child.SetAlign(TAlign::alClient);
    Show(form);
    layer.SetOuter(5);
    EXPECT_EQ(child.BoundsRect(), (TRect{5, 5, 195, 95}));
    EXPECT_EQ(layer.ChangeCount(), 0);
    layer.SetOffsetLeft(10);
    EXPECT_EQ(child.BoundsRect(), (TRect{15, 5, 195, 95}));
    EXPECT_EQ(layer.ChangeCount(), 1);
}

// The sender is checked so that events raised for the child would log "?". Entering the layer,
// moving onto its child and then leaving both is expected to log enter, leave, enter and leave,
// all for the layer.
TEST_F(LayersTest, EnterAndLeaveOfTheLayerOrItsChildrenRaiseItsEvents) {
    TForm& form = MakeForm(200, 100);
    auto& layer = Make<TLayer>(form, {0, 0, 100, 100}, clNavy);
    Make<TLayer>(layer, {50, 50, 80, 80}, clRed);
    std::vector<std::string> log;
    layer.OnMouseEnter = TNotifyEvent([&](TObject* s) { log.push_back(s == &layer ? "enter" : "?"); });
    layer.OnMouseLeave = TNotifyEvent([&](TObject* s) { log.push_back(s == &layer ? "leave" : "?"); });
    Show(form);
    Headless->MouseMove(form, {10, 10});
    Headless->MouseMove(form, {60, 60});
    Headless->MouseMove(form, {150, 60});
    App->ProcessMessages();
    EXPECT_EQ(log, (std::vector<std::string>{"enter", "leave", "enter", "leave"}));
}

} // namespace
} // namespace layers::testing
