#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "toolkit/canvas/Font.h"

namespace toolkit {

// One rendered character: 8-bit coverage rows, top row first.
struct TGlyph {
    int32_t Width = 0;
    int32_t Rows = 0;
    int32_t Left = 0;    // from the pen position to the first column
    int32_t Top = 0;     // from the baseline up to the first row
    int32_t Advance = 0; // pen movement in pixels
    std::vector<uint8_t> Coverage;
};

// A face opened at one pixel size, with the characters rendered so far.
class TFontFace {
public:
    virtual ~TFontFace() = default;
    virtual const TGlyph& Glyph(char32_t code) = 0;
    int32_t Ascent() const { return FAscent; }
    int32_t Descent() const { return FDescent; }
    int32_t LineHeight() const { return FAscent + FDescent; }
    // The file the face came from (on Windows, "gdi:" and the face GDI picked), so that tests and
    // notes can tell which font was found.
    const std::string& FileName() const { return FFileName; }

protected:
    int32_t FAscent = 0;
    int32_t FDescent = 0;
    std::string FFileName;
};

// Finds fonts through the system (TFontSources) and renders them with FreeType. One per process, like the
// system's own font table; faces are opened once and kept.
class TFontEngine {
public:
    static TFontEngine& Instance();

    // The face for a font; never null: an unknown family falls back to a sans face, and with no
    // usable font file at all to a face that draws boxes.
    TFontFace& Face(const TFont& font);

    ~TFontEngine();
    TFontEngine(const TFontEngine&) = delete;
    TFontEngine& operator=(const TFontEngine&) = delete;

private:
    TFontEngine();

    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
    using TKey = std::tuple<std::string, int32_t, bool, bool>;
    std::map<TKey, std::unique_ptr<TFontFace>> FFaces;
};

} // namespace toolkit
