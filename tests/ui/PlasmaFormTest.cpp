/*
 * Tests for TPlasmaForm: its defaults, how its mask shapes the parent, how it strips a form
 * parent's frame and scaling, how a bitmap picture sizes the parent, how a left-button drag moves
 * the parent, and how a mask stored in a form description is applied. The fixture helper builds
 * each control already parented, with a TPlasmaRegion mask installed through SetMask, so the
 * parent's shape reflects the mask from the start.
 */
#include <gtest/gtest.h>

#include <memory>

#include "toolkit/base/ToolkitFixture.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/JPEGImage.h"
#include "toolkit/classes/ClassRegistry.h"
#include "toolkit/classes/DescriptionReader.h"
#include "ui/UPlasmaForm.h"

namespace ui {
namespace {

using namespace toolkit;

class PlasmaFormTest : public toolkit::testing::ToolkitTest {
protected:
    // A plasma control on the parent whose mask holds the given region.
    TPlasmaForm& Plasma(TWinControl& parent, std::optional<TRegion> shape = {}) {
        // The control is created on the heap with the parent as its owner argument, and the test
        // keeps only a reference to it.
        auto* plasma = new TPlasmaForm(&parent);
        plasma->SetParent(&parent);
        auto mask = std::make_unique<TPlasmaRegion>(plasma);
        // An empty optional gives a mask with no region, which leaves the parent unshaped.
        mask->SetRegion(shape);
        plasma->SetMask(std::move(mask));
        return *plasma;
    }
};

TEST_F(PlasmaFormTest, ConstructedAlignedToClientWithAutoSizeMoveableAndAnEmptyMask) {
    // With a null parent no form is touched, so only the control's own defaults are checked.
    TPlasmaForm plasma(nullptr);
    EXPECT_EQ(plasma.Align(), TAlign::alClient);
    EXPECT_TRUE(plasma.AutoSize());
    EXPECT_TRUE(plasma.Moveable());
    ASSERT_NE(plasma.Mask(), nullptr);
    EXPECT_FALSE(plasma.Mask()->Region());
}

TEST_F(PlasmaFormTest, MaskShapesTheParentAndNoRegionGivesBackTheFullRectangle) {
    TForm& form = MakeForm();
    TRegion shape(TRect{10, 10, 50, 40});
    TPlasmaForm& plasma = Plasma(form, shape);
    ASSERT_TRUE(form.Shape());
    EXPECT_EQ(*form.Shape(), shape);

    plasma.SetMask(nullptr); // keeps the mask, applies it again
    EXPECT_EQ(*form.Shape(), shape);
    // A fresh mask holding no region removes the parent's shape, giving back its full rectangle.
    plasma.SetMask(std::make_unique<TPlasmaRegion>(&plasma));
    EXPECT_FALSE(form.Shape());
}

TEST_F(PlasmaFormTest, TheParentKeepsItsShapeWhenTheMaskRegionIsReplaced) {
    TForm& form = MakeForm();
    TRegion shape(TRect{0, 0, 20, 20});
    TPlasmaForm& plasma = Plasma(form, shape);
    // Changing the region on the installed mask does not reshape the parent; only SetMask applies
    // a mask.
    plasma.Mask()->SetRegion(std::nullopt);
    ASSERT_TRUE(form.Shape());
    EXPECT_EQ(*form.Shape(), shape);
}

TEST_F(PlasmaFormTest, AFormParentLosesItsFrameAndScalingAPanelIsLeftAlone) {
    TForm& form = MakeForm();
    form.SetBorderStyle(TBorderStyle::bsSizeable);
    form.SetScaled(true);
    TPlasmaForm onForm(nullptr);
    // Parenting onto a TForm switches its border to bsNone and turns Scaled off.
    onForm.SetParent(&form);
    EXPECT_EQ(form.BorderStyle(), TBorderStyle::bsNone);
    EXPECT_FALSE(form.Scaled());

    // A panel has no border style or scaling, so a plasma control parented to it changes nothing
    // on the form.
    TCustomControl panel(&form);
    panel.SetParent(&form);
    TPlasmaForm onPanel(nullptr);
    onPanel.SetParent(&panel);
    // The form's direct children are the panel and onForm; onPanel belongs to the panel.
    EXPECT_EQ(form.Controls().size(), 2u);
    // Detach both stack-allocated controls so no parent keeps pointing at them after they are
    // destroyed.
    onForm.SetParent(nullptr);
    onPanel.SetParent(nullptr);
}

TEST_F(PlasmaFormTest, ABitmapPictureSizesTheParentAnEmptyOrNonBitmapPictureDoesNot) {
    TForm& form = MakeForm(576, 504);
    TPlasmaForm& plasma = Plasma(form);
    // A default TBitmap has no size, so the form keeps its 576x504 client area.
    plasma.Picture().SetGraphic(std::make_unique<TBitmap>());
    EXPECT_EQ(form.ClientWidth(), 576);
    EXPECT_EQ(form.ClientHeight(), 504);

    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(300, 200);
    plasma.SetAutoSize(false); // fits whether AutoSize is on or off
    plasma.Picture().SetGraphic(std::move(bitmap));
    EXPECT_EQ(form.ClientWidth(), 300);
    EXPECT_EQ(form.ClientHeight(), 200);

    // A JPEG picture is not a bitmap, so the client width stays at the 300 set by the previous
    // bitmap.
    plasma.Picture().SetGraphic(std::make_unique<TJPEGImage>());
    EXPECT_EQ(form.ClientWidth(), 300);
}

TEST_F(PlasmaFormTest, DragsTheParentOnlyWithTheLeftButtonAlone) {
    const struct {
        TShiftState shift;
        bool moveable;
        bool moves;
    } cases[] = {
        {ssLeft, true, true},           {ssLeft | ssCtrl, true, false}, {ssLeft | ssShift, true, false},
        {ssLeft | ssAlt, true, false},  {ssLeft | ssRight, true, false}, {ssRight, true, false},
        {0, true, false},               {ssLeft, false, false},
    };
    for (const auto& c : cases) {
        TForm& form = MakeForm();
        TPlasmaForm& plasma = Plasma(form);
        plasma.SetMoveable(c.moveable);
        const TPoint start{form.Left(), form.Top()};
        // The press at (30, 40) and the move to (37, 35) give a drag of +7 in X and -5 in Y. The
        // button is always mbLeft, so only the shift state and Moveable decide whether the form
        // moves.
        plasma.HandleMouseDown(TMouseButton::mbLeft, c.shift, 30, 40);
        plasma.HandleMouseMove(c.shift, 37, 35);
        const TPoint expected = c.moves ? TPoint{start.X + 7, start.Y - 5} : start;
        EXPECT_EQ(form.Left(), expected.X) << c.shift << " moveable " << c.moveable;
        EXPECT_EQ(form.Top(), expected.Y) << c.shift << " moveable " << c.moveable;
    }
}

TEST_F(PlasmaFormTest, AStoredMaskIsAppliedOnceTheDescriptionIsRead) {
    // The reader creates TPlasmaForm by its class name, so the class must be registered before the
    // description is read.
    RegisterPlasmaClasses();
    TForm& form = MakeForm();
    ReadDescription(form, R"(object Form1: TForm
  object MainRegion: TPlasmaForm
    Moveable = True
    Mask.Data = {
      300000002000000001000000010000001000000002000000030000000C000000
      0D00000002000000030000000C0000000D000000}
  end
end)");
    // The shape appears only once reading has finished and the mask's Data has been loaded.
    ASSERT_TRUE(form.Shape());
    EXPECT_EQ(*form.Shape(), TRegion(TRect{2, 3, 12, 13}));
}

} // namespace
} // namespace ui
