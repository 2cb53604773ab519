/*
 * Builds the wizard's widgets from a stored description and checks that reading it gives each
 * widget its stored properties. It also checks that labels take their stored sizes when the
 * classic dialog face is present and that the browse glyph is drawn without its see-through
 * colour, and it writes screenshots of the gallery and of a message box. SetUp reads the
 * description, shows the form and pumps messages once, so each test starts from a laid-out,
 * painted window. Get looks a component up by its stored name as the expected type.
 */
#include <filesystem>

#include "WidgetFixture.h"
#include "support/Screenshot.h"
#include "toolkit/base/Timer.h"
#include "toolkit/canvas/FontEngine.h"
#include "toolkit/classes/DescriptionReader.h"
#include "toolkit/widgets/AHMFolderLookup.h"
#include "toolkit/widgets/AHMFormSlide.h"
#include "toolkit/widgets/AHMGauge.h"
#include "toolkit/widgets/Image.h"
#include "toolkit/widgets/Label.h"
#include "toolkit/widgets/Memo.h"
#include "toolkit/widgets/Panel.h"
#include "toolkit/widgets/SpeedButton.h"
#include "toolkit/widgets/WidgetDialogs.h"

namespace toolkit::testing {
namespace {

// The three wizard pages side by side, every widget at its size on the page, read from a stored
// description.
class GalleryTest : public WidgetTest {
protected:
    void SetUp() override {
        Gallery = new TForm(App.get());
        App->AddForm(*Gallery);
        // The description is read from the source tree, so the tests need that tree at hand.
        ReadDescription(*Gallery, ReadSourceFile("tests/toolkit/widgets/data/TWidgetGallery.kfm"));
        Gallery->Show();
        App->ProcessMessages();
    }

    // Fetches a component by its stored name as type T.
    template <class T> T& Get(const std::string& name) { return Gallery->Component<T>(name); }

    TForm* Gallery = nullptr;
};

TEST_F(GalleryTest, DescriptionCreatesEveryWidgetWithItsProperties) {
    EXPECT_EQ(Get<TPanel>("InstallPanel2").BevelOuter(), TPanelBevel::bvNone);
    EXPECT_EQ(Get<TPanel>("InstallPanel2").Color(), clBlack);
    EXPECT_EQ(Get<TMemo>("Memo1").Lines().Count(), 7);
    EXPECT_EQ(Get<TMemo>("Memo1").BorderStyle(), TBorderStyle::bsNone);
    EXPECT_TRUE(Get<TMemo>("Memo1").ReadOnly());
    EXPECT_EQ(Get<TSpeedButton>("Nextbut3").Caption(), "Install   >");
    EXPECT_TRUE(Get<TSpeedButton>("Nextbut3").Flat());
    EXPECT_EQ(Get<TSpeedButton>("Nextbut3").Font().Color, clWhite);
    // A stored percentage of 150 is kept as read and not capped at 100.
    EXPECT_EQ(Get<TAHMGauge>("TotalProgress").Percentage(), 150);
    EXPECT_EQ(Get<TAHMGauge>("TotalProgress").SegmentGap(), 0);
    EXPECT_EQ(Get<TAHMGauge>("TotalProgress").InsideColor(), clBlack);
    auto& chooseDir = Get<TAHMFolderLookup>("ChooseDir");
    EXPECT_EQ(chooseDir.Text(), "/home/player/Games");
    EXPECT_FALSE(chooseDir.AutoSize());
    EXPECT_EQ(chooseDir.LookupFlags(), lfFileSystemDirsOnly | lfStatusText | lfDisplayPath);
    // ASSERT rather than EXPECT, so the Bitmap() calls below never run on an empty glyph.
    ASSERT_FALSE(chooseDir.Glyph().Empty());
    EXPECT_EQ(chooseDir.Glyph().Bitmap()->Width(), 26);
    EXPECT_EQ(chooseDir.Glyph().Bitmap()->Height(), 12);
    EXPECT_EQ(Get<TAHMFormSlide>("FormSlide").SlideEffect(), TAHMSlideeffects::efDripVertical);
    EXPECT_FALSE(Get<TAHMFormSlide>("FormSlide").Visible());
    // FileName matches Label6's height, and it has some width for whatever caption it is stored
    // with.
    EXPECT_EQ(Get<TLabel>("FileName").Height(), Get<TLabel>("Label6").Height());
    EXPECT_GT(Get<TLabel>("FileName").Width(), 0);
}

TEST_F(GalleryTest, LabelsTakeTheirStoredSizesWithTheClassicDialogFont) {
    // The stored sizes are those of the classic dialog face: fonts-wine's file through fontconfig,
    // or GDI's own face of that name. Another face has other metrics.
    const std::string face = TFontEngine::Instance().Face(TFont{}).FileName();
    // Skipped unless the default font resolves to one of these two faces, since any other face
    // gives other text widths.
    if (face != "/usr/share/wine/fonts/ms_sans_serif.ttf" && face != "gdi:MS Sans Serif")
        GTEST_SKIP() << "the classic dialog face is not installed; labels follow " << face;
    struct Case {
        const char* name;
        int width;
    };
    for (const Case c : {Case{"Label1", 134}, Case{"Label2", 72}, Case{"Label3", 217}, Case{"Label4", 122},
                         Case{"Label6", 56}, Case{"FileName", 3}}) {
        // Each label must match its stored width and be 13 pixels high.
        EXPECT_EQ(Get<TLabel>(c.name).Width(), c.width) << c.name;
        EXPECT_EQ(Get<TLabel>(c.name).Height(), 13) << c.name;
    }
}

TEST_F(GalleryTest, BrowseGlyphIsDrawnWithoutItsSeeThroughColour) {
    auto& chooseDir = Get<TAHMFolderLookup>("ChooseDir");
    const TRect button = chooseDir.ButtonRect();
    // ButtonRect is relative to the control, so FormOffset moves it into form coordinates for
    // PixelAt.
    const TPoint origin = chooseDir.FormOffset();
    bool magenta = false, other = false;
    for (int y = button.Top; y < button.Bottom; ++y)
        for (int x = button.Left; x < button.Right; ++x) {
            const unsigned pixel = PixelAt(*Gallery, origin.X + x, origin.Y + y);
            magenta = magenta || pixel == 0xFF00FFu;
            // A pixel counts as glyph ink when it is none of the five colours a bare button face
            // and its bevel use.
            other =
                other || (pixel != Rgb(clBtnFace) && pixel != Rgb(clBtnHighlight) &&
                          pixel != Rgb(clBtnShadow) && pixel != Rgb(cl3DDkShadow) && pixel != Rgb(cl3DLight));
        }
    EXPECT_FALSE(magenta);
    // Magenta must not appear anywhere on the button, while some glyph ink must.
    EXPECT_TRUE(other) << "the folder image shows on the button";
}

TEST_F(GalleryTest, Screenshot) {
    Get<TImage>("Picture1").Picture().LoadFromFile(std::string(KUV_SOURCE_DIR) + "/resources/skin/skin.jpg");
    Get<TLabel>("FileName").SetCaption("Data/Maps/harbour.map");
    Get<TLabel>("ArcName").SetCaption("kv.a03");
    Get<TAHMGauge>("FileProgress").SetPercentage(40);
    Get<TAHMFolderLookup>("ChooseDir").SetFocus();
    Get<TAHMFolderLookup>("ChooseDir").SelectAll();
    // The pointer rests 30 pixels right of and 10 below the point whose frame colour is checked
    // after the screenshot.
    Headless->MouseMove(*Gallery, {1152 + 409 + 30, 365 + 10}); // over Nextbut3: its frame shows
    App->ProcessMessages();
    const std::string path = std::string(KUV_BINARY_DIR) + "/widgets-gallery.png";
    SaveScreenshot(*Gallery, path);
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(PixelAt(*Gallery, 1152 + 409, 365), Rgb(clBtnHighlight)) << "the hovered flat button's frame";

    // A message box runs modally, so the answer has to come from a timer firing inside its loop.
    App->SetDialogs(std::make_unique<TWidgetDialogs>(false));
    auto* answerer = new TTimer(Gallery);
    answerer->SetInterval(100);
    // The timer disables itself first so it fires only once. It takes the newest form as the box,
    // saves it, and presses Return, which the check expects to give IDYES.
    answerer->OnTimer = TNotifyEvent([this, answerer](TObject*) {
        answerer->SetEnabled(false);
        TForm& box = *App->Forms().back();
        // A failed screenshot is recorded, but Return is still sent so the modal box closes and
        // the test ends.
        try {
            SaveScreenshot(box, std::string(KUV_BINARY_DIR) + "/widgets-message-box.png");
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what() << " " << box.ClassName();
        }
        Headless->KeyDown(box, VK_RETURN);
    });
    EXPECT_EQ(App->MessageBox("Directory does not exist.\rDo you want to create it?", "Create Directory?",
                              MB_YESNO | MB_ICONINFORMATION),
              IDYES);
}

} // namespace
} // namespace toolkit::testing
