/*
 * Tests text on a canvas: font lookup, DrawText alignment, clipping, line breaking, measurement
 * and '&' prefixes. Each drawing test paints black text on a 160 by 80 white surface. It finds the
 * ink by scanning for pixels that are no longer white, so placement is judged from the pixels, not
 * from layout numbers. Font lookup goes through GDI on Windows and fontconfig elsewhere, with
 * different expectations for each.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CanvasSurface.h"
#include "toolkit/canvas/FontEngine.h"

using namespace toolkit;

namespace {

constexpr TPixel WhitePixel{255, 255, 255};

// The rectangle holding every pixel that is no longer white.
TRect InkBox(const TCanvasSurface& s) {
    // The box starts empty and grows pixel by pixel, so an all-white surface gives an empty box,
    // which several tests check.
    TRect box;
    for (int32_t y = 0; y < s.Dib->Height(); ++y)
        for (int32_t x = 0; x < s.Dib->Width(); ++x)
            if (!(s.At(x, y) == WhitePixel)) box = UnionRect(box, {x, y, x + 1, y + 1});
    return box;
}

struct TWhiteSurface : TCanvasSurface {
    TWhiteSurface() : TCanvasSurface(160, 80) {
        Canvas.Brush().Color = clWhite;
        Canvas.FillRect({0, 0, 160, 80});
        Canvas.Font().Color = clBlack;
    }
};

} // namespace

#ifdef _WIN32
// GDI picks the face, a substitute when the classic one has no outlines, and hands over its bytes.
TEST(Text, ClassicDialogFontComesFromGdi) {
    TFontFace& face = TFontEngine::Instance().Face(TFont{});
    // rfind at position 0 can only match at the start, which makes it a prefix test.
    EXPECT_EQ(face.FileName().rfind("gdi:", 0), 0u) << face.FileName();
    EXPECT_GT(face.Glyph(U'W').Advance, 0);
    EXPECT_GE(face.LineHeight(), 11);
}
#else
TEST(Text, ClassicDialogFontIsFoundThroughFontconfig) {
    const char* wineFace = "/usr/share/wine/fonts/ms_sans_serif.ttf";
    // Without the face file installed, the test skips rather than fails, since another face is
    // used then.
    if (!std::filesystem::exists(wineFace)) GTEST_SKIP() << "fonts-wine is not installed; the sans fallback is used";
    TFont font;
    EXPECT_EQ(TFontEngine::Instance().Face(font).FileName(), wineFace);
    EXPECT_EQ(TFontEngine::Instance().Face(font).LineHeight(), 13);
}
#endif

TEST(Text, UnknownFamilyFallsBackToARealFace) {
    TFont font;
    font.Name = "No Such Family At All";
    TFontFace& face = TFontEngine::Instance().Face(font);
    // Even for a family that does not exist, the lookup must return a face with a file and a
    // nonzero advance for 'W'.
    EXPECT_FALSE(face.FileName().empty());
    EXPECT_GT(face.Glyph(U'W').Advance, 0);
}

// For each caption alignment, the ink of a known string lands where the flags put it.
TEST(Text, AlignmentFlagsPlaceTheInk) {
    const TRect rect{20, 10, 140, 70};
    enum H { Left, Centre, Right };
    enum V { Top, Middle, Bottom };
    struct Case {
        uint32_t flags;
        H h;
        V v;
    };
    // Each flag value is paired with the horizontal and vertical placement it must give. The
    // checks below read only that pair.
    const Case cases[] = {
        {0x25, Centre, Middle}, {0x24, Left, Middle}, {0x01, Centre, Top},  {0x26, Right, Middle}, {0x29, Centre, Bottom},
        {0x00, Left, Top},      {0x28, Left, Bottom}, {0x02, Right, Top},   {0x2A, Right, Bottom},
    };
    for (const Case& c : cases) {
        TWhiteSurface s;
        // Measuring "Hg" covers both a capital and a descender, giving the full line height used
        // for the vertical windows.
        const int32_t lineHeight = s.Canvas.TextHeight("Hg");
        s.Canvas.DrawText("Hello", rect, c.flags);
        const TRect ink = InkBox(s);
        ASSERT_FALSE(ink.IsEmpty()) << c.flags;
        EXPECT_EQ(IntersectRect(ink, rect), ink) << "ink inside the rectangle, flags " << c.flags;
        const int32_t slack = 3; // side bearings and the space above capitals
        switch (c.h) {
        case Left: EXPECT_LE(ink.Left - rect.Left, slack) << c.flags; break;
        case Right: EXPECT_LE(rect.Right - ink.Right, slack) << c.flags; break;
        // Comparing doubled centres (the ink's left plus right against the rectangle's left plus
        // right) avoids halving, hence the doubled slack.
        case Centre: EXPECT_LE(std::abs((ink.Left + ink.Right) - (rect.Left + rect.Right)), 2 * slack) << c.flags; break;
        }
        switch (c.v) {
        case Top: EXPECT_LT(ink.Bottom, rect.Top + lineHeight + 1) << c.flags; break;
        case Bottom: EXPECT_GT(ink.Top, rect.Bottom - lineHeight - 1) << c.flags; break;
        case Middle:
            // Middle ink must lie within one line height centred in the rectangle. For this
            // 60-pixel rectangle and, for example, a 13-pixel line, that means rows 33 to 46.
            EXPECT_GT(ink.Top, rect.Top + (rect.Height() - lineHeight) / 2 - 1) << c.flags;
            EXPECT_LT(ink.Bottom, rect.Top + (rect.Height() + lineHeight) / 2 + 1) << c.flags;
            break;
        }
    }
}

TEST(Text, OnlyTheLettersArePaintedAndTheClipHolds) {
    TWhiteSurface s;
    s.Canvas.Font().Color = clRed;
    // Rows 0 to 39 are clipped out while the text rectangle starts at row 30, so the first line is
    // partly cut and no ink may appear above row 40.
    s.Canvas.ExcludeClipRect({0, 0, 160, 40});
    s.Canvas.DrawText("Hello\r\nWorld", TRect{0, 30, 160, 80}, DT_LEFT);
    const TRect ink = InkBox(s);
    ASSERT_FALSE(ink.IsEmpty());
    EXPECT_GE(ink.Top, 40);
    int red = 0, white = 0, other = 0;
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 160; ++x) {
            const TPixel p = s.At(x, y);
            // TPixel lists red last in braces, so {0, 0, 255} is pure red, as the channel checks
            // below confirm.
            red += p == TPixel{0, 0, 255};
            white += p == WhitePixel;
            other += !(p == TPixel{0, 0, 255}) && !(p == WhitePixel);
        }
    EXPECT_GT(red, 10);
    // Anti-aliased edges blend red into white; nothing else appears.
    EXPECT_EQ(red + white + other, 160 * 80);
    // Every pixel must keep red at 255 with equal green and blue. That allows only white, pure red
    // or a blend of the two, and no background box behind the letters.
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 160; ++x) {
            const TPixel p = s.At(x, y);
            ASSERT_EQ(p.Red, 255) << x << "," << y;
            ASSERT_EQ(p.Green, p.Blue) << x << "," << y;
        }
}

TEST(Text, LineBreaksCalcRectAndPrefixes) {
    TWhiteSurface s;
    const int32_t lineHeight = s.Canvas.TextHeight("x");
    TRect one{0, 0, 100, 0}, two{0, 0, 100, 0}, single{0, 0, 100, 0};
    // With DT_CALCRECT the result is the text height and the rectangle is resized to fit, with
    // nothing drawn. A lone carriage return breaks a line, while DT_SINGLELINE keeps both parts on
    // one line.
    EXPECT_EQ(s.Canvas.DrawText("Hello", one, DT_CALCRECT), lineHeight);
    EXPECT_EQ(s.Canvas.DrawText("Hello\rWorld", two, DT_CALCRECT), 2 * lineHeight);
    EXPECT_EQ(s.Canvas.DrawText("Hello\r\nWorld", single, DT_CALCRECT | DT_SINGLELINE), lineHeight);
    EXPECT_EQ(one.Right, s.Canvas.TextWidth("Hello"));
    EXPECT_EQ(two.Bottom, 2 * lineHeight);
    EXPECT_TRUE(InkBox(s).IsEmpty()) << "measuring draws nothing";
    // '&' is not drawn unless prefixes are off; "&&" draws one.
    TRect withPrefix{0, 0, 100, 0}, without{0, 0, 100, 0}, plain{0, 0, 100, 0};
    s.Canvas.DrawText("&Next", withPrefix, DT_CALCRECT);
    s.Canvas.DrawText("&Next", without, DT_CALCRECT | DT_NOPREFIX);
    s.Canvas.DrawText("Next", plain, DT_CALCRECT);
    // A single '&' takes no width, so "&Next" measures as "Next". With DT_NOPREFIX the '&' is
    // drawn and widens the text.
    EXPECT_EQ(withPrefix.Right, plain.Right);
    EXPECT_GT(without.Right, plain.Right);
    // Word breaking wraps a long line at spaces.
    TRect wrapped{0, 0, s.Canvas.TextWidth("Hello") + 2, 0};
    EXPECT_EQ(s.Canvas.DrawText("Hello Hello Hello", wrapped, DT_CALCRECT | DT_WORDBREAK), 3 * lineHeight);
}

TEST(Text, DoubledAmpersandDrawsAPlainAmpersand) {
    TWhiteSurface doubled, literal, marked;
    doubled.Canvas.DrawText("&&", TRect{0, 0, 100, 20}, 0);
    literal.Canvas.DrawText("&", TRect{0, 0, 100, 20}, DT_NOPREFIX);
    // In "&&&x" the first pair draws a literal '&' and the last '&' underlines x, which pushes the
    // ink lower.
    marked.Canvas.DrawText("&&&x", TRect{0, 0, 100, 20}, 0);
    EXPECT_EQ(InkBox(doubled), InkBox(literal)) << "no underline under the '&'";
    EXPECT_GT(InkBox(marked).Bottom, InkBox(literal).Bottom) << "a single '&' still underlines the next character";
}
