/*
 * Tests button layers on a navy form with a navy skin layer: the glyph level jumping to active
 * when the mouse enters and fading back to inactive over ticks of the shared hit timer, hit
 * testing with and without a mask, sizing from the glyph and offsets, the rule that buttons need
 * exactly one layers unit alive, and reading and writing a button from a form description. Tests
 * drive a headless mouse, process messages, advance time by fade intervals and then read
 * GlyphLevel, the timer's lists or pixels.
 */
#include <vector>

#include "layers/LayersFixture.h"
#include "toolkit/base/MouseDispatcher.h"
#include "toolkit/base/TimerQueue.h"
#include "toolkit/classes/ClassInfo.h"
#include "toolkit/classes/DescriptionReader.h"
#include "toolkit/classes/DescriptionWriter.h"

namespace layers::testing {
namespace {

class ButtonTest : public LayersTest {
protected:
    // Form is declared before Skin, so it is built first and Skin can be made as its child.
    ButtonTest() : Form(MakeForm(576, 504, clNavy)), Skin(Make<TLayer>(Form, {0, 0, 576, 504}, clNavy)) {}

    // The glyph has the size of Bounds, so setting it keeps the button's rectangle.
    TButtonLayer& MakeButton(TRect Bounds, uint8_t Active = 255, uint8_t Inactive = 0) {
        auto& button = Make<TButtonLayer>(Skin, Bounds);
        button.SetGlyph(MakeChannel(false, Bounds.Width(), Bounds.Height(), 1, {0, 0, 255}).get());
        button.SetGlyphActive(Active);
        button.SetGlyphInactive(Inactive);
        return button;
    }

    // The level after each of `Ticks` ticks of 50 ms.
    std::vector<int> LevelsOverTicks(const TButtonLayer& Button, int Ticks) {
        std::vector<int> levels;
        for (int i = 0; i < Ticks; ++i) {
            // Each call advances by exactly one fade interval, so each sample follows one tick.
            Headless->RunFor(*App, THitTimer::FadeInterval);
            levels.push_back(Button.GlyphLevel());
        }
        return levels;
    }

    TForm& Form;
    TLayer& Skin;
};

TEST_F(ButtonTest, LeavingFadesInEightStepsAndStopsTheTimer) {
    auto& button = MakeButton({48, 284, 48 + 79, 284 + 27});
    Show(Form);
    EXPECT_EQ(button.GlyphLevel(), 0);
    // Entering sets the active level at once, with no fade in.
    Headless->MouseMove(Form, {60, 290});
    App->ProcessMessages();
    EXPECT_EQ(button.GlyphLevel(), 255);
    // Full level leaves at most one step of the navy beneath.
    EXPECT_GE(PixelAt(Form, 60, 290) & 0xFF, 254);
    EXPECT_LE(PixelAt(Form, 60, 290) >> 16, 1);
    Headless->MouseMove(Form, {300, 100});
    App->ProcessMessages();
    EXPECT_EQ(button.GlyphLevel(), 255);
    // Each tick moves 32 towards inactive, (255 - 0) / 8 rounded up; the eighth would pass 0 and
    // stops on it.
    EXPECT_EQ(LevelsOverTicks(button, 8), (std::vector<int>{223, 191, 159, 127, 95, 63, 31, 0}));
    // Once a button reaches its inactive level it leaves the timer's list, and with nothing left
    // the timer is disabled.
    EXPECT_TRUE(HitTimer().Layers().empty());
    EXPECT_FALSE(HitTimer().Enabled());
    // At level 0 the glyph leaves the navy beneath unchanged.
    EXPECT_EQ(PixelAt(Form, 60, 290), clNavy);
}

TEST_F(ButtonTest, ReenteringMidFadeJumpsToActiveAndLeavingAgainStartsAfresh) {
    auto& button = MakeButton({48, 284, 48 + 79, 284 + 27});
    Show(Form);
    Headless->MouseMove(Form, {60, 290});
    Headless->MouseMove(Form, {300, 100});
    // Re-entering at 127 jumps to 255 and takes the button off the timer, so the next leave fades
    // from 255 again rather than from 127.
    EXPECT_EQ(LevelsOverTicks(button, 4), (std::vector<int>{223, 191, 159, 127}));
    Headless->MouseMove(Form, {60, 290});
    App->ProcessMessages();
    EXPECT_EQ(button.GlyphLevel(), 255);
    EXPECT_TRUE(HitTimer().Layers().empty());
    Headless->MouseMove(Form, {300, 100});
    App->ProcessMessages();
    EXPECT_EQ(LevelsOverTicks(button, 8), (std::vector<int>{223, 191, 159, 127, 95, 63, 31, 0}));
}

TEST_F(ButtonTest, TwoButtonsFadeIndependentlyOnOneTimer) {
    auto& first = MakeButton({10, 10, 89, 37});
    auto& second = MakeButton({100, 10, 179, 37});
    Show(Form);
    Headless->MouseMove(Form, {20, 20});
    Headless->MouseMove(Form, {110, 20});
    // Moving from the first button to the second makes the first start fading while the second is
    // active.
    App->ProcessMessages();
    EXPECT_EQ(LevelsOverTicks(first, 3), (std::vector<int>{223, 191, 159}));
    Headless->MouseMove(Form, {300, 300});
    App->ProcessMessages();
    // Both buttons now fade on the one timer, each from its own level.
    EXPECT_EQ(HitTimer().Layers().size(), 2u);
    std::vector<int> firstLevels, secondLevels;
    for (int i = 0; i < 8; ++i) {
        Headless->RunFor(*App, THitTimer::FadeInterval);
        firstLevels.push_back(first.GlyphLevel());
        secondLevels.push_back(second.GlyphLevel());
    }
    // The first continues from 159 and then holds 0; the timer stays enabled until the second also
    // ends.
    EXPECT_EQ(firstLevels, (std::vector<int>{127, 95, 63, 31, 0, 0, 0, 0}));
    EXPECT_EQ(secondLevels, (std::vector<int>{223, 191, 159, 127, 95, 63, 31, 0}));
    EXPECT_FALSE(HitTimer().Enabled());
}

TEST_F(ButtonTest, FadeLevelsForTheDefaultsAndRisingWhenActiveIsBelowInactive) {
    struct {
        uint8_t active, inactive;
        std::vector<int> levels;
    } cases[] = {{255, 64, {231, 207, 183, 159, 135, 111, 87, 64}}, {0, 255, {32, 64, 96, 128, 160, 192, 224, 255}}};
    for (const auto& c : cases) {
        auto& button = MakeButton({10, 10, 89, 37}, c.active, c.inactive);
        Show(Form);
        Headless->MouseMove(Form, {20, 20});
        Headless->MouseMove(Form, {300, 300});
        App->ProcessMessages();
        EXPECT_EQ(LevelsOverTicks(button, 8), c.levels);
        // The next case makes a new button at the same bounds, so this one is removed first.
        delete &button;
    }
}

// The level follows a new inactive value only when it equals the old one: 64 moves to 10, but 200
// stays when inactive becomes 20.
TEST_F(ButtonTest, InactiveLevelFollowsOnlyWhileTheButtonIsAtIt) {
    auto& button = MakeButton({10, 10, 89, 37}, 255, 64);
    EXPECT_EQ(button.GlyphLevel(), 64);
    button.SetGlyphInactive(10);
    EXPECT_EQ(button.GlyphLevel(), 10);
    button.SetGlyphLevel(200);
    button.SetGlyphInactive(20);
    EXPECT_EQ(button.GlyphLevel(), 200);
    EXPECT_EQ(button.GlyphInactive(), 20);
}

TEST_F(ButtonTest, GlyphSizesTheButtonWithItsOffsets) {
    auto& button = Make<TButtonLayer>(Skin, {48, 284, 50, 290});
    button.SetGlyph(MakeChannel(false, 79, 27, 1).get());
    // The glyph replaces the bounds' size, 2 by 6 here, with 79 by 27 from the same top-left.
    EXPECT_EQ(button.BoundsRect(), (TRect{48, 284, 48 + 79, 284 + 27}));
    button.SetOffsetLeft(2);
    button.SetOffsetTop(3);
    button.SetGlyph(MakeChannel(false, 79, 27, 2).get());
    // With offsets 2 and 3 the size grows by them: 79 + 2 and 27 + 3.
    EXPECT_EQ(button.Width(), 81);
    EXPECT_EQ(button.Height(), 30);
}

TEST_F(ButtonTest, WithoutAMaskTheWholePlacedGlyphCatchesTheMouse) {
    auto& button = Make<TButtonLayer>(Skin, {100, 100, 200, 150});
    // Without a glyph nothing catches the mouse.
    EXPECT_EQ(button.HitTest({50, 25}), HTTRANSPARENT);
    button.SetGlyph(MakeChannel(false, 20, 10, 0).get());
    button.SetBounds(100, 100, 100, 50);
    // Centred: (40, 20)..(60, 30).
    for (TPoint p : {TPoint{40, 20}, TPoint{59, 29}, TPoint{50, 25}}) EXPECT_EQ(button.HitTest(p), HTCLIENT);
    // The right and bottom edges are exclusive: x 60 and y 30 miss.
    for (TPoint p : {TPoint{39, 20}, TPoint{60, 29}, TPoint{50, 30}, TPoint{0, 0}}) EXPECT_EQ(button.HitTest(p), HTTRANSPARENT);
    Show(Form);
    // Form points are the button's origin plus (50, 25), inside the glyph, and plus (10, 5),
    // outside it, which falls through to the skin.
    EXPECT_EQ(TMouseDispatcher::FindTarget(Form, {150, 125}), &button);
    EXPECT_EQ(TMouseDispatcher::FindTarget(Form, {110, 105}), &Skin);
}

TEST_F(ButtonTest, WithAMaskOnlyLevelsAbove128Catch) {
    auto& button = Make<TButtonLayer>(Skin, {0, 0, 30, 30});
    button.SetGlyph(MakeChannel(false, 10, 10, 0).get());
    button.SetBounds(0, 0, 30, 30);
    // The threshold is strict: 128 misses and 129 catches.
    for (auto [level, catches] : std::vector<std::pair<uint8_t, bool>>{{0, false}, {128, false}, {129, true}, {255, true}}) {
        button.SetMask(MakeChannel(true, 10, 10, level).get());
        EXPECT_EQ(button.HitTest({15, 15}), catches ? HTCLIENT : HTTRANSPARENT) << int{level};
    }
    // Every placement counts, frames included; a point outside the mask's own pixels is not caught.
    button.SetMask(MakeChannel(true, 10, 10, 255).get());
    // A 10 by 10 mask in a 30 by 30 button: aFrame puts it top-left, aFrameRight top-right,
    // aCenter at 10..20, aRightDown bottom-right, and aTile repeats it over the button but not
    // past its edges.
    const std::tuple<graphics::TAligns, TPoint, bool> table[] = {
        {graphics::aFrame, {5, 5}, true},        {graphics::aFrame, {15, 15}, false},
        {graphics::aFrameRight, {25, 5}, true},  {graphics::aFrameRight, {5, 5}, false},
        {graphics::aCenter, {15, 15}, true},     {graphics::aCenter, {5, 5}, false},
        {graphics::aRightDown, {25, 25}, true},  {graphics::aTile, {25, 25}, true},
        {graphics::aTile, {30, 30}, false},      {graphics::aTile, {-1, 0}, false}};
    for (auto [align, point, catches] : table) {
        button.SetMaskAlign(align);
        EXPECT_EQ(button.HitTest(point), catches ? HTCLIENT : HTTRANSPARENT)
            << int{align} << " at " << point.X << "," << point.Y;
    }
}

TEST_F(ButtonTest, ButtonWithoutGlyphOrMaskIsTransparentAndPaintsLikeALayer) {
    auto& button = Make<TButtonLayer>(Skin, {10, 10, 60, 60});
    Show(Form);
    // No glyph or mask means no buffer, so the skin's navy shows through.
    EXPECT_FALSE(button.UsesBuffer());
    EXPECT_EQ(button.HitTest({20, 20}), HTTRANSPARENT);
    EXPECT_EQ(PixelAt(Form, 20, 20), clNavy);
}

TEST_F(ButtonTest, DestroyedWhileFadingLeavesTheLists) {
    auto& button = MakeButton({10, 10, 89, 37});
    Show(Form);
    Headless->MouseMove(Form, {20, 20});
    Headless->MouseMove(Form, {300, 300});
    Headless->RunFor(*App, 50);
    ASSERT_EQ(HitTimer().Layers().size(), 1u);
    delete &button;
    // Deletion removes the button from both of the timer's lists; the 500 ms run afterwards ticks
    // the timer with the button gone.
    EXPECT_TRUE(HitTimer().Layers().empty());
    EXPECT_TRUE(HitTimer().Steps().empty());
    Headless->RunFor(*App, 500);
}

TEST(LayersUnit, AButtonNeedsTheUnitAndTheUnitIsOne) {
    // Making a button with no layers unit alive throws, as does a second unit while one exists.
    EXPECT_THROW(TButtonLayer button(nullptr), std::logic_error);
    TLayersUnit unit;
    EXPECT_THROW(TLayersUnit second, std::logic_error);
    TButtonLayer button(nullptr);
    // ButtonCount counts the buttons currently alive under the unit.
    EXPECT_EQ(HitTimer().ButtonCount(), 1);
}

TEST(LayersUnitDeathTest, EndingTheUnitBeforeItsButtonsStopsTheProgram) {
    // The button is never deleted, so it still exists when the unit ends, which must abort with
    // this message.
    EXPECT_DEATH(
        {
            auto unit = std::make_unique<TLayersUnit>();
            new TButtonLayer(nullptr);
            unit.reset();
        },
        "button layers still exist");
}

// A form class whose description holds a skin and a button, as the main window's does.
class TButtonForm : public TForm {
public:
    using TForm::TForm;
    // The function-local static gives one class info naming TButtonForm with TForm's as parent,
    // and ClassInfo returns it for every instance.
    static const TClassInfo& StaticClassInfo() {
        static const TClassInfo info("TButtonForm", &TForm::StaticClassInfo());
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }
};

// Two uppercase hex digits per byte, high nibble first: 0x3C gives "3C".
std::string HexOf(const std::vector<uint8_t>& Bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (uint8_t b : Bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

TEST_F(LayersTest, ButtonFromADescriptionStartsAtItsStoredInactiveLevelAndWritesBack) {
    TByteWriter glyph;
    MakeChannel(false, 79, 27, 3)->WriteData(glyph);
    const std::string text = "object ButtonForm: TButtonForm\n"
                             "  Left = 0\n  Top = 0\n  Width = 576\n  Height = 504\n"
                             "  object MainPic: TImageLayer\n    Left = 0\n    Top = 0\n    Width = 576\n    Height = 504\n"
                             "    object InstallButton: TButtonLayer\n      Left = 48\n      Top = 284\n"
                             "      Width = 10\n      Height = 10\n      Glyph.Data = {\n        " +
                             HexOf(glyph.Bytes()) +
                             "}\n      GlyphInactive = 0\n      OffsetLeft = 0\n    end\n  end\nend\n";
    TButtonForm form(App.get());
    ReadDescription(form, text);
    auto& button = form.Component<TButtonLayer>("InstallButton");
    // The stored GlyphInactive of 0 sets the starting level.
    EXPECT_EQ(button.GlyphLevel(), 0);
    // The stored 10 by 10 size gives way to the glyph's 79 by 27.
    EXPECT_EQ(button.BoundsRect(), (TRect{48, 284, 48 + 79, 284 + 27}));
    EXPECT_EQ(button.Color(), clNone);
    EXPECT_EQ(button.MaskAlign(), graphics::aCenter);
    const std::string written = WriteDescriptionText(form);
    EXPECT_NE(written.find("GlyphInactive = 0"), std::string::npos);
    EXPECT_NE(written.find("Glyph.Data"), std::string::npos);
    // Properties left at their default values, MaskAlign and GlyphActive here, are not written
    // back.
    EXPECT_EQ(written.find("MaskAlign"), std::string::npos);
    EXPECT_EQ(written.find("GlyphActive"), std::string::npos);

    // Each value is out of range or not accepted for its property, so reading must throw rather
    // than clamp.
    for (const char* bad : {"GlyphActive = 256", "GlyphInactive = -1", "OffsetLeft = 2000000000",
                            "MaskAlign = aScale"}) {
        TButtonForm other(nullptr);
        const std::string broken = "object ButtonForm: TButtonForm\n  object B: TButtonLayer\n    " +
                                   std::string(bad) + "\n  end\nend\n";
        // Reading into a fresh form each time keeps one bad value from affecting the next.
        EXPECT_THROW(ReadDescription(other, broken), EDescriptionError) << bad;
    }
}

} // namespace
} // namespace layers::testing
