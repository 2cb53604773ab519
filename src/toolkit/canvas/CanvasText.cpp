// Text drawing of TCanvas: layout by DrawText flags and glyph blending.
#include <algorithm>

#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/FontEngine.h"

namespace toolkit {

namespace {

// One character to draw and whether it carries the underline of a '&' prefix.
struct TChar {
    char32_t Code;
    bool Underlined;
};
using TLine = std::vector<TChar>;

// Decodes UTF-8; a byte that does not start a valid sequence stands for itself (Latin-1), so text
// in the old single-byte encoding still shows.
std::u32string DecodeText(std::string_view text) {
    std::u32string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<uint8_t>(text[i]);
        // The lead byte gives the sequence length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3 and
        // 11110xxx is 4. A continuation byte or anything from 0xF8 up gives 0, e.g. 0xC3 >> 5 is 6
        // and so length 2.
        int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        // Only the payload bits of the lead byte are kept, and each continuation byte adds 6 more:
        // 0xC3 0xA9 gives 0x03 << 6 | 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1F) : length == 3 ? (lead & 0x0F) : (lead & 0x07);
        // A sequence cut short by the end of the text counts as invalid.
        bool valid = length > 0 && i + static_cast<size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
            if ((next & 0xC0) != 0x80) valid = false;
            code = (code << 6) | (next & 0x3F);
        }
        if (!valid) {
            // Only the lead byte is emitted on failure, and decoding resumes at the next byte, so
            // any continuation bytes that follow are each emitted on their own.
            out.push_back(lead);
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<size_t>(length);
    }
    return out;
}

int32_t LineWidth(TFontFace& face, const TLine& line) {
    int32_t width = 0;
    for (const TChar& c : line) width += face.Glyph(c.Code).Advance;
    return width;
}

// Splits text into lines: at line breaks unless single-line, at spaces where a line would pass
// maxWidth with word breaking; '&' marks the next character unless prefixes are off.
std::vector<TLine> LayoutLines(TFontFace& face, std::string_view text, uint32_t flags, int32_t maxWidth) {
    const std::u32string codes = DecodeText(text);
    // Starting with one empty line means empty text still yields one line and one line height.
    std::vector<TLine> lines(1);
    bool underlineNext = false;
    for (size_t i = 0; i < codes.size(); ++i) {
        char32_t code = codes[i];
        if (code == U'\r' || code == U'\n') {
            // In single-line mode break characters are dropped, not turned into spaces.
            if (flags & DT_SINGLELINE) continue;
            // A "\r\n" pair counts as one break.
            if (code == U'\r' && i + 1 < codes.size() && codes[i + 1] == U'\n') ++i;
            lines.emplace_back();
            continue;
        }
        // A '&' is not drawn and marks the next character. A second '&' right after it is drawn as
        // a literal, not underlined.
        if (!(flags & DT_NOPREFIX) && code == U'&' && !underlineNext) {
            underlineNext = true;
            continue;
        }
        if (code == U'\t') {
            // A tab becomes eight spaces with DT_EXPANDTABS and one space otherwise; either way a
            // pending '&' mark is cleared.
            const int count = (flags & DT_EXPANDTABS) ? 8 : 1;
            for (int k = 0; k < count; ++k) lines.back().push_back({U' ', false});
            underlineNext = false;
            continue;
        }
        // "&&" stands for a plain '&'.
        const bool doubled = code == U'&' && underlineNext;
        lines.back().push_back({code, underlineNext && !doubled});
        underlineNext = false;
    }
    if (!(flags & DT_WORDBREAK) || (flags & DT_SINGLELINE)) return lines;

    std::vector<TLine> wrapped;
    for (TLine& line : lines) {
        // Each pass cuts one line off the front, until the rest fits or has no space left to break
        // at.
        while (LineWidth(face, line) > maxWidth) {
            // Break after the last space that keeps the line within the width, or else after the
            // first word.
            size_t breakAt = 0;
            int32_t width = 0;
            for (size_t k = 0; k < line.size(); ++k) {
                // breakAt keeps the latest space reached while the text before it still fits. With
                // advances of 10 and maxWidth 50, "aa bb cc" records spaces at 2 and 5, passes 50
                // after index 5, and splits into "aa bb" and "cc".
                if (line[k].Code == U' ' && k > 0 && width <= maxWidth) breakAt = k;
                width += face.Glyph(line[k].Code).Advance;
                if (width > maxWidth && breakAt > 0) break;
            }
            // When no space falls within the width, the break goes at the first space after the
            // first character, so an overlong word stands alone on its line. A line with no space
            // stays over-wide.
            if (breakAt == 0) {
                auto space = std::find_if(line.begin() + 1, line.end(), [](const TChar& c) { return c.Code == U' '; });
                if (space == line.end()) break;
                breakAt = static_cast<size_t>(space - line.begin());
            }
            wrapped.emplace_back(line.begin(), line.begin() + static_cast<ptrdiff_t>(breakAt));
            size_t rest = breakAt;
            while (rest < line.size() && line[rest].Code == U' ') ++rest;
            line.erase(line.begin(), line.begin() + static_cast<ptrdiff_t>(rest));
        }
        wrapped.push_back(std::move(line));
    }
    return wrapped;
}

} // namespace

int32_t TCanvas::DrawText(std::string_view text, const TRect& rect, uint32_t flags) {
    TRect copy = rect;
    // This overload always draws and never writes back, since DT_CALCRECT is stripped and only a
    // copy of the rectangle is passed.
    return DrawText(text, copy, flags & ~uint32_t{DT_CALCRECT});
}

int32_t TCanvas::DrawText(std::string_view text, TRect& rect, uint32_t flags) {
    TFontFace& face = TFontEngine::Instance().Face(FFont);
    // The rectangle's width is the wrap width used by DT_WORDBREAK.
    const std::vector<TLine> lines = LayoutLines(face, text, flags, rect.Width());
    const int32_t lineHeight = face.LineHeight();
    // For example, three lines with a line height of 13 give 39.
    const int32_t textHeight = lineHeight * static_cast<int32_t>(lines.size());

    // In measuring mode the top-left corner stays and right and bottom become the widest line and
    // the total height.
    if (flags & DT_CALCRECT) {
        int32_t widest = 0;
        for (const TLine& line : lines) widest = std::max(widest, LineWidth(face, line));
        rect.Right = rect.Left + widest;
        rect.Bottom = rect.Top + textHeight;
        return textHeight;
    }
    // With a clNone font colour the height is still returned, but nothing is painted.
    if (FFont.Color == clNone) return textHeight;

    int32_t y = rect.Top;
    // Vertical alignment applies only to single-line text; multi-line text always starts at the
    // top.
    if (flags & DT_SINGLELINE) {
        if (flags & DT_BOTTOM)
            y = rect.Bottom - textHeight;
        else if (flags & DT_VCENTER)
            y = (rect.Top + rect.Bottom - textHeight) / 2;
    }

    // Only the letters are painted, cut by the clip and, unless told otherwise, by the rectangle.
    TRegion clip = FState.Clip;
    // With DT_NOCLIP only the canvas clip remains, which lets TextOut draw with a zero-size
    // rectangle.
    if (!(flags & DT_NOCLIP)) clip.Intersect(ToDevice(rect));
    if (clip.IsEmpty()) return textHeight;
    const TPixel colour = ColorToPixel(FFont.Color);

    auto blend = [&](int32_t deviceX, int32_t deviceY, uint8_t coverage) {
        if (coverage == 0 || !clip.Contains({deviceX, deviceY})) return;
        uint8_t* p = FPixels.PixelAt(deviceX, deviceY);
        const uint8_t target[3] = {colour.Blue, colour.Green, colour.Red};
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<uint8_t>((p[k] * (255 - coverage) + target[k] * coverage + 127) / 255);
    };

    const TRect clipBox = clip.BoundingBox();
    for (const TLine& line : lines) {
        const int32_t width = LineWidth(face, line);
        int32_t x = rect.Left;
        // DT_CENTER takes precedence over DT_RIGHT. Centring divides toward zero, e.g. a 31-wide
        // line in 0..100 starts at 34.
        if (flags & DT_CENTER)
            x = (rect.Left + rect.Right - width) / 2;
        else if (flags & DT_RIGHT)
            x = rect.Right - width;
        // The baseline is a device row: the line's top plus the ascent, minus the origin's y.
        const int32_t baseline = y + face.Ascent() - FState.Origin.Y;
        int32_t penX = x - FState.Origin.X;
        // A line whose band from ascent to descent misses the clip's bounding box is skipped
        // entirely, yet y still advances for the next line.
        const bool lineVisible = baseline + face.Descent() > clipBox.Top && baseline - face.Ascent() < clipBox.Bottom;
        for (const TChar& c : line) {
            const TGlyph& glyph = face.Glyph(c.Code);
            if (lineVisible) {
                for (int32_t row = 0; row < glyph.Rows; ++row)
                    for (int32_t col = 0; col < glyph.Width; ++col)
                        blend(penX + glyph.Left + col, baseline - glyph.Top + row,
                              glyph.Coverage[static_cast<size_t>(row) * glyph.Width + col]);
                if (c.Underlined || FFont.Style.Underline)
                    for (int32_t col = 0; col < glyph.Advance; ++col) blend(penX + col, baseline + 1, 255);
                if (FFont.Style.StrikeOut)
                    for (int32_t col = 0; col < glyph.Advance; ++col) blend(penX + col, baseline - face.Ascent() / 3, 255);
            }
            penX += glyph.Advance;
        }
        y += lineHeight;
    }
    return textHeight;
}

void TCanvas::TextOut(int32_t x, int32_t y, std::string_view text) {
    // The zero-size rectangle only fixes the top-left corner; DT_NOCLIP keeps it from clipping
    // everything away.
    TRect rect{x, y, x, y};
    DrawText(text, rect, DT_NOCLIP | DT_NOPREFIX | DT_SINGLELINE);
}

int32_t TCanvas::TextWidth(std::string_view text) const {
    TFontFace& face = TFontEngine::Instance().Face(FFont);
    int32_t widest = 0;
    // With single-line, no-prefix layout, '&' is measured as a character and breaks disappear, so
    // the result is the width of the whole text as one line.
    for (const TLine& line : LayoutLines(face, text, DT_NOPREFIX | DT_SINGLELINE, 0))
        widest = std::max(widest, LineWidth(face, line));
    return widest;
}

int32_t TCanvas::TextHeight(std::string_view /*text*/) const {
    // One line height is returned whatever the text, including text with line breaks.
    return TFontEngine::Instance().Face(FFont).LineHeight();
}

} // namespace toolkit
