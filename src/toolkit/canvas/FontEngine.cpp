/*
 * Turns a TFont into a face that supplies glyph coverage bitmaps and metrics, using fontconfig to
 * choose a file and FreeType to render it. One process-wide engine owns the FreeType library and
 * fontconfig configuration. It caches one face per name, clamped pixel height, bold and italic, so
 * colour, underline and strike-out share faces. Face tries the matched file, then a sans-serif
 * match, then fixed paths, and keeps the first one FreeType opens. When none opens, a box face
 * keeps text spacing. Each FreeType face renders a glyph on first request and keeps it.
 */
#include "toolkit/canvas/FontEngine.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <unordered_map>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_DRIVER_H
#include FT_MODULE_H

namespace toolkit {

namespace {

// Debian's fonts-wine ships the classic bitmap "MS Sans Serif" and Tahoma outside fontconfig's
// path; its folder is added as an application font folder.
constexpr const char* ApplicationFontDir = "/usr/share/wine/fonts";

// Debian's configuration rejects bitmap-only faces; the classic dialog face is one, so accept them.
constexpr const char* AcceptBitmapFonts = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig><selectfont><acceptfont><pattern>
<patelt name="scalable"><bool>false</bool></patelt>
</pattern></acceptfont></selectfont></fontconfig>)";

// These fixed files are tried after both fontconfig matches; one that does not exist fails to open
// and is skipped.
constexpr const char* LastResortFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/wine/fonts/tahoma.ttf",
};

// FreeType metrics are 26.6 fixed point (64 units per pixel), rounded up here: 640 gives 10 and
// 641 gives 11.
int32_t CeilPixels(FT_Pos value) { return static_cast<int32_t>((value + 63) >> 6); }

// Draws every character as a hollow box, so that text keeps its place when no font file exists.
class TBoxFace : public TFontFace {
public:
    explicit TBoxFace(int32_t height) {
        // For height 12: ascent 12, descent 3, a box 6 wide that advances 7.
        FAscent = std::max(1, height);
        FDescent = std::max(1, height / 4);
        FBox.Width = std::max(2, height / 2);
        FBox.Rows = FAscent;
        // Rows and Top both equal the ascent, so the box stands on the baseline and fills the
        // ascent.
        FBox.Top = FAscent;
        FBox.Advance = FBox.Width + 1;
        FBox.Coverage.assign(static_cast<size_t>(FBox.Width) * FBox.Rows, 0);
        // Only border cells get full coverage, which leaves the box hollow.
        for (int32_t y = 0; y < FBox.Rows; ++y)
            for (int32_t x = 0; x < FBox.Width; ++x)
                if (y == 0 || y == FBox.Rows - 1 || x == 0 || x == FBox.Width - 1)
                    FBox.Coverage[static_cast<size_t>(y) * FBox.Width + x] = 255;
        // The space has no bitmap, only the same advance, so words stay apart by a box's width.
        FSpace.Advance = FBox.Advance;
    }
    const TGlyph& Glyph(char32_t code) override { return code == U' ' ? FSpace : FBox; }

private:
    TGlyph FBox;
    TGlyph FSpace;
};

class TFreeTypeFace : public TFontFace {
public:
    TFreeTypeFace(FT_Face face, const std::string& fileName, int32_t height, bool syntheticBold)
        : FFace(face), FSyntheticBold(syntheticBold) {
        FFileName = fileName;
        if (FT_IS_SCALABLE(face)) {
            // Scalable faces are sized to the requested pixel height; bitmap faces only have fixed
            // strikes, so the nearest one is chosen.
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(height));
        } else {
            FT_Select_Size(face, BestStrike(face, height));
        }
        FAscent = CeilPixels(face->size->metrics.ascender);
        FDescent = CeilPixels(-face->size->metrics.descender);
        // When the metrics report no height, the ascent falls back to the requested height so the
        // face still has vertical extent.
        if (FAscent + FDescent <= 0) FAscent = height;
    }
    // The FreeType face is released here; the engine destructor clears faces first so this runs
    // while the library still exists.
    ~TFreeTypeFace() override { FT_Done_Face(FFace); }

    const TGlyph& Glyph(char32_t code) override {
        auto found = FGlyphs.find(code);
        if (found != FGlyphs.end()) return found->second;
        // A failed render is cached too, as a default TGlyph, so it is not retried.
        return FGlyphs.emplace(code, Render(code)).first->second;
    }

private:
    // A bitmap face's strike whose ascent (the character height of a bitmap font) is nearest.
    static int BestStrike(FT_Face face, int32_t height) {
        int best = 0;
        int32_t bestDistance = INT32_MAX;
        for (int i = 0; i < face->num_fixed_sizes; ++i) {
            // Each strike is selected in turn to read its ascent, and a strike that cannot be
            // selected is skipped. With no usable strike, index 0 is returned; the constructor
            // then selects the winner.
            if (FT_Select_Size(face, i) != 0) continue;
            const int32_t distance = std::abs(CeilPixels(face->size->metrics.ascender) - height);
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        return best;
    }

    TGlyph Render(char32_t code) {
        TGlyph glyph;
        if (FT_Load_Char(FFace, code, FT_LOAD_RENDER) != 0) return glyph;
        const FT_GlyphSlot slot = FFace->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph.Left = slot->bitmap_left;
        glyph.Top = slot->bitmap_top;
        // The 26.6 advance is shifted to whole pixels, dropping the fraction.
        glyph.Advance = static_cast<int32_t>(slot->advance.x >> 6);
        // Synthetic bold widens the bitmap by one column and merges each coverage value into its
        // right neighbour too, so strokes grow one pixel wider; the advance grows by one as well.
        const int32_t extra = FSyntheticBold ? 1 : 0;
        glyph.Width = static_cast<int32_t>(bitmap.width) + (bitmap.width > 0 ? extra : 0);
        glyph.Rows = static_cast<int32_t>(bitmap.rows);
        glyph.Advance += extra;
        glyph.Coverage.assign(static_cast<size_t>(glyph.Width) * glyph.Rows, 0);
        for (int32_t y = 0; y < glyph.Rows; ++y) {
            // FreeType's pitch is signed, so multiplying by it steps rows whichever way the bitmap
            // is stored.
            const uint8_t* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
            uint8_t* out = glyph.Coverage.data() + static_cast<size_t>(y) * glyph.Width;
            for (uint32_t x = 0; x < bitmap.width; ++x) {
                uint8_t value = 0;
                // Monochrome bitmaps pack 8 pixels per byte, high bit first, and set bits become
                // full coverage; other pixel modes leave the coverage at 0.
                if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                    value = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                else if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                    value = row[x];
                out[x] = std::max(out[x], value);
                if (extra) out[x + 1] = std::max(out[x + 1], value);
            }
        }
        return glyph;
    }

    FT_Face FFace;
    bool FSyntheticBold;
    std::unordered_map<char32_t, TGlyph> FGlyphs;
};

} // namespace

struct TFontEngine::TImpl {
    FT_Library Library = nullptr;
    FcConfig* Config = nullptr;

    ~TImpl() {
        if (Config) FcConfigDestroy(Config);
        if (Library) FT_Done_FreeType(Library);
    }
};

TFontEngine& TFontEngine::Instance() {
    // A function-local static is built on first use, and C++ makes that first construction
    // thread-safe.
    static TFontEngine engine;
    return engine;
}

TFontEngine::TFontEngine() : FImpl(std::make_unique<TImpl>()) {
    // On failure the library stays null, and every face then becomes a box face.
    if (FT_Init_FreeType(&FImpl->Library) != 0) FImpl->Library = nullptr;
    if (FImpl->Library) {
        // The older hinting interpreter gives crisper small text.
        FT_UInt interpreter = TT_INTERPRETER_VERSION_35;
        FT_Property_Set(FImpl->Library, "truetype", "interpreter-version", &interpreter);
    }
    // If this fails, Config stays null, FindFile returns nothing and only the fixed files are
    // tried.
    FImpl->Config = FcInitLoadConfigAndFonts();
    if (FImpl->Config) {
        // Adds a rule that lets non-scalable faces be matched, so bitmap-only families can be
        // chosen.
        FcConfigParseAndLoadFromMemory(FImpl->Config, reinterpret_cast<const FcChar8*>(AcceptBitmapFonts),
                                       FcFalse);
        std::error_code error;
        if (std::filesystem::is_directory(ApplicationFontDir, error))
            FcConfigAppFontAddDir(FImpl->Config, reinterpret_cast<const FcChar8*>(ApplicationFontDir));
    }
}

TFontEngine::~TFontEngine() {
    // Faces are cleared before FImpl so that every FT_Done_Face runs before FT_Done_FreeType.
    FFaces.clear();
    FImpl.reset();
}

std::string TFontEngine::FindFile(const TFont& font, int* index) {
    *index = 0;
    if (!FImpl->Config) return {};
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.Name.c_str()));
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, font.PixelHeight());
    FcPatternAddInteger(pattern, FC_WEIGHT, font.Style.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, font.Style.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Configuration and default substitutions fill in the pattern before matching, as fontconfig
    // expects.
    FcConfigSubstitute(FImpl->Config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(FImpl->Config, pattern, &result);
    FcPatternDestroy(pattern);
    std::string file;
    if (match) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        // FC_INDEX selects the face inside a collection file; if absent, the index stays 0.
        FcPatternGetInteger(match, FC_INDEX, 0, index);
        FcPatternDestroy(match);
    }
    return file;
}

TFontFace& TFontEngine::Face(const TFont& font) {
    // The clamp applies to both rendering and the cache key, so heights 0 and 1 share one face and
    // 1000 uses 512.
    const int32_t height = std::clamp(font.PixelHeight(), 1, 512);
    TKey key{font.Name, height, font.Style.Bold, font.Style.Italic};
    auto found = FFaces.find(key);
    if (found != FFaces.end()) return *found->second;

    std::unique_ptr<TFontFace> face;
    if (FImpl->Library) {
        int index = 0;
        std::vector<std::pair<std::string, int>> candidates;
        const std::string matched = FindFile(font, &index);
        if (!matched.empty()) candidates.emplace_back(matched, index);
        TFont sans = font;
        sans.Name = "sans-serif";
        // Reusing index is harmless because the first match's index was already copied into
        // candidates.
        const std::string fallback = FindFile(sans, &index);
        if (!fallback.empty()) candidates.emplace_back(fallback, index);
        for (const char* path : LastResortFiles) candidates.emplace_back(path, 0);
        for (const auto& [path, faceIndex] : candidates) {
            FT_Face ftFace = nullptr;
            if (FT_New_Face(FImpl->Library, path.c_str(), faceIndex, &ftFace) != 0) continue;
            // Bold is synthesised only when bold is asked for and the opened face is not bold
            // itself.
            const bool syntheticBold = font.Style.Bold && !(ftFace->style_flags & FT_STYLE_FLAG_BOLD);
            face = std::make_unique<TFreeTypeFace>(ftFace, path, height, syntheticBold);
            break;
        }
    }
    // The box face is cached like any other, so failed lookups are not repeated.
    if (!face) face = std::make_unique<TBoxFace>(height);
    return *FFaces.emplace(std::move(key), std::move(face)).first->second;
}

} // namespace toolkit
