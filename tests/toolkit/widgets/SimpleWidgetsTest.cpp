/*
 * Tests labels, panels, a memo, an image and a flat speed button on a black 300x200 page panel
 * with white text, checking pixels read back from the form. The page sits at the form's origin, so
 * page and form coordinates are the same. AddFlatButton puts a flat button at (100,100) that
 * counts its clicks in Clicks, and pumps messages so it is painted before the checks run.
 */
#include "WidgetFixture.h"
#include "toolkit/canvas/Bitmap.h"
#include "toolkit/widgets/Image.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/Panel.h"
#include "toolkit/widgets/SpeedButton.h"

namespace toolkit::testing {
namespace {

// A black page panel with white 11-pixel text, as the wizard's pages are.
class SimpleWidgetsTest : public WidgetTest {
protected:
    void SetUp() override {
        Form = &MakeForm(300, 200);
        Page = new TPanel(Form);
        Page->SetBounds(0, 0, 300, 200);
        Page->SetBevelOuter(TPanelBevel::bvNone);
        Page->SetColor(clBlack);
        TFont font;
        font.Color = clWhite;
        // Widgets on the page take this font; the label test expects its white.
        Page->SetFont(font);
        Page->SetParent(Form);
        Form->Show();
    }

    TSpeedButton& AddFlatButton() {
        auto* button = new TSpeedButton(Form);
        // Covers x 100..168 and y 100..120. The frame checks read the corners (100,100) and
        // (168,120).
        button->SetBounds(100, 100, 69, 21);
        button->SetFlat(true);
        button->SetCaption("Next   >");
        button->OnClick = TNotifyEvent([this](TObject*) { ++Clicks; });
        button->SetParent(Page);
        App->ProcessMessages();
        return *button;
    }

    TForm* Form = nullptr;
    TPanel* Page = nullptr;
    int Clicks = 0;
};

TEST_F(SimpleWidgetsTest, FlatButtonShowsItsFrameOnlyWhileThePointerIsOver) {
    TSpeedButton& button = AddFlatButton();
    // Unhovered, the flat button draws no frame, and the black page shows at its corner.
    EXPECT_EQ(PixelAt(*Form, 100, 100), 0u) << "transparent: the page shows through";
    Headless->MouseMove(*Form, {130, 110});
    App->ProcessMessages();
    EXPECT_TRUE(button.MouseInControl());
    EXPECT_EQ(PixelAt(*Form, 100, 100), Rgb(clBtnHighlight));
    EXPECT_EQ(PixelAt(*Form, 168, 120), Rgb(clBtnShadow));
    Headless->MouseMove(*Form, {10, 10});
    App->ProcessMessages();
    EXPECT_FALSE(button.MouseInControl());
    EXPECT_EQ(PixelAt(*Form, 100, 100), 0u);
    EXPECT_EQ(PixelAt(*Form, 168, 120), 0u);
}

TEST_F(SimpleWidgetsTest, FlatButtonClicksOnlyWhenEnabledAndKeepsItsTag) {
    TSpeedButton& button = AddFlatButton();
    button.SetTag(1);
    Headless->Click(*Form, {130, 110});
    App->ProcessMessages();
    EXPECT_EQ(Clicks, 1);
    button.SetEnabled(false);
    Headless->Click(*Form, {131, 111});
    App->ProcessMessages();
    EXPECT_EQ(Clicks, 1);
    // A disabled button reports no pointer over it even though the last click left the pointer
    // there.
    EXPECT_FALSE(button.MouseInControl()) << "a disabled button shows no frame";
    EXPECT_EQ(button.Tag(), 1);
}

TEST_F(SimpleWidgetsTest, DisabledFlatButtonOnABlackPageShowsItsCaptionGreyWithoutWhite) {
    // Counts the caption's pixels of each colour in the button's rectangle.
    const auto countCaption = [this](unsigned colour) {
        int count = 0;
        for (int y = 100; y < 121; ++y)
            for (int x = 100; x < 169; ++x) count += PixelAt(*Form, x, y) == colour;
        return count;
    };
    TSpeedButton& button = AddFlatButton();
    const int whiteEnabled = countCaption(0xFFFFFFu);
    // More than 20 white pixels shows that an enabled caption really is drawn.
    EXPECT_GT(whiteEnabled, 20);
    button.SetEnabled(false);
    App->ProcessMessages();
    EXPECT_EQ(countCaption(0xFFFFFFu), 0) << "no white highlight under the caption";
    EXPECT_EQ(countCaption(Rgb(clBtnHighlight)), 0);
    // The disabled caption has the same pixel count in shadow grey as the enabled one had in
    // white, so the same glyphs are drawn in another colour and without an offset white copy.
    EXPECT_EQ(countCaption(Rgb(clBtnShadow)), whiteEnabled) << "the same caption, in grey";
    button.SetEnabled(true);
    App->ProcessMessages();
    EXPECT_EQ(countCaption(0xFFFFFFu), whiteEnabled);
}

TEST_F(SimpleWidgetsTest, LabelSizesToItsTextAndShowsADoubledAmpersandOnce) {
    auto* label = new TLabel(Form);
    label->SetParent(Page);
    // A doubled ampersand is shown once, so the width is measured on the text with a single "&".
    label->SetCaption("Archive && Total Progress: ");
    TCanvas measure;
    measure.SetFont(label->Font());
    EXPECT_EQ(label->Width(), measure.TextWidth("Archive & Total Progress: "));
    EXPECT_EQ(label->Height(), measure.TextHeight("A"));
    label->SetCaption("");
    // An empty caption keeps the width of one blank and the full text height.
    EXPECT_EQ(label->Width(), measure.TextWidth(" ")) << "an empty label keeps a blank's width";
    EXPECT_EQ(label->Height(), measure.TextHeight("A"));
    label->SetCaption("Current File: a much longer name.txt");
    EXPECT_EQ(label->Width(), measure.TextWidth("Current File: a much longer name.txt"))
        << "it grows with its text";
}

TEST_F(SimpleWidgetsTest, LabelPaintsItsParentsColourBehindWhiteText) {
    Page->SetColor(clNavy);
    auto* label = new TLabel(Form);
    // Set to zero size, the label takes its size from the caption it is given.
    label->SetBounds(10, 10, 0, 0);
    label->SetParent(Page);
    label->SetCaption("W");
    // The label takes its parent's colour and the page's white font.
    EXPECT_EQ(label->Color(), clNavy);
    EXPECT_EQ(label->Font().Color, clWhite);
    App->ProcessMessages();
    bool white = false;
    for (int y = 10; y < 10 + label->Height(); ++y)
        for (int x = 10; x < 10 + label->Width(); ++x) white = white || PixelAt(*Form, x, y) == 0xFFFFFFu;
    EXPECT_TRUE(white);
    // The top-left pixel is background, so it shows navy and not text.
    EXPECT_EQ(PixelAt(*Form, 10, 10), Rgb(clNavy));
}

TEST_F(SimpleWidgetsTest, HidingAPanelHidesItsChildren) {
    auto* inner = new TPanel(Form);
    inner->SetBounds(20, 20, 50, 50);
    inner->SetBevelOuter(TPanelBevel::bvNone);
    inner->SetColor(clRed);
    inner->SetParent(Page);
    // Inner covers form 20..69, and the child covers 25..34 on both axes, so (30,30) is the
    // child's lime centre.
    auto* child = new TPanel(Form);
    child->SetBounds(5, 5, 10, 10);
    child->SetColor(clLime);
    child->SetParent(inner);
    App->ProcessMessages();
    EXPECT_EQ(PixelAt(*Form, 30, 30), 0x00FF00u);
    inner->Hide();
    App->ProcessMessages();
    EXPECT_FALSE(child->Showing());
    EXPECT_EQ(PixelAt(*Form, 30, 30), 0u);
    // After hiding, both the child's centre and a point inside the inner panel show the black
    // page.
    EXPECT_EQ(PixelAt(*Form, 60, 60), 0u);
}

TEST_F(SimpleWidgetsTest, MemoWrapsLinesAtItsWidthAndKeepsBlankLines) {
    auto* memo = new TMemo(Form);
    memo->SetBounds(10, 10, 120, 100);
    memo->SetBorderStyle(TBorderStyle::bsNone);
    memo->SetColor(clBlack);
    memo->SetParent(Page);
    // Row 0 is the blank line. Ink in row 2 can only come from the long line wrapping, since "end"
    // would otherwise sit on that row.
    memo->Lines().SetLines({"", "word word word word word word word word", "end"});
    App->ProcessMessages();
    TCanvas measure;
    measure.SetFont(memo->Font());
    const int line = measure.TextHeight("A");
    auto rowHasInk = [&](int row) {
        for (int y = 10 + row * line; y < 10 + (row + 1) * line; ++y)
            for (int x = 10; x < 130; ++x)
                if (PixelAt(*Form, x, y) != 0) return true;
        return false;
    };
    EXPECT_FALSE(rowHasInk(0)) << "an empty line stays empty";
    EXPECT_TRUE(rowHasInk(1));
    EXPECT_TRUE(rowHasInk(2)) << "the long line wraps onto a second row";
    // Scans one row inside the memo's second line across everything right of its 130-pixel edge.
    for (int x = 130; x < 300; ++x)
        ASSERT_EQ(PixelAt(*Form, x, 10 + line + 2), 0u) << "nothing beyond the memo";
}

TEST_F(SimpleWidgetsTest, ImageStretchesItsPictureOverTheWholeControl) {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(2, 2);
    bitmap->Canvas()->Brush().Color = clRed;
    // A 2x2 bitmap with a red left column and a blue right column.
    bitmap->Canvas()->FillRect({0, 0, 1, 2});
    bitmap->Canvas()->Brush().Color = clBlue;
    bitmap->Canvas()->FillRect({1, 0, 2, 2});
    auto* image = new TImage(Form);
    image->SetParent(Page);
    image->SetAlign(TAlign::alClient);
    image->SetStretch(true);
    image->Picture().SetGraphic(std::move(bitmap));
    App->ProcessMessages();
    EXPECT_EQ(image->BoundsRect(), (TRect{0, 0, 300, 200}));
    // Stretched over the full 300x200 page, the left half shows red and the right half shows blue.
    EXPECT_EQ(PixelAt(*Form, 10, 100), 0xFF0000u);
    EXPECT_EQ(PixelAt(*Form, 290, 100), 0x0000FFu);
}

} // namespace
} // namespace toolkit::testing
