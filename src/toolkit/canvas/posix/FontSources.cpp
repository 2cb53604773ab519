#include "toolkit/canvas/FontSources.h"

#include <filesystem>

#include <fontconfig/fontconfig.h>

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

constexpr const char* LastResortFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/wine/fonts/tahoma.ttf",
};

} // namespace

struct TFontSources::TImpl {
    FcConfig* Config = nullptr;

    ~TImpl() {
        if (Config) FcConfigDestroy(Config);
    }

    // fontconfig's best file for the font, or an empty name.
    TFontSource Match(const TFont& font) const {
        TFontSource source;
        if (!Config) return source;
        FcPattern* pattern = FcPatternCreate();
        if (!pattern) return source;
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.Name.c_str()));
        FcPatternAddDouble(pattern, FC_PIXEL_SIZE, font.PixelHeight());
        FcPatternAddInteger(pattern, FC_WEIGHT, font.Style.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, font.Style.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcConfigSubstitute(Config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(Config, pattern, &result);
        FcPatternDestroy(pattern);
        if (match) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                source.Name = reinterpret_cast<const char*>(path);
            FcPatternGetInteger(match, FC_INDEX, 0, &source.Index);
            FcPatternDestroy(match);
        }
        return source;
    }
};

TFontSources::TFontSources() : FImpl(std::make_unique<TImpl>()) {
    FImpl->Config = FcInitLoadConfigAndFonts();
    if (FImpl->Config) {
        FcConfigParseAndLoadFromMemory(FImpl->Config, reinterpret_cast<const FcChar8*>(AcceptBitmapFonts), FcFalse);
        std::error_code error;
        if (std::filesystem::is_directory(ApplicationFontDir, error))
            FcConfigAppFontAddDir(FImpl->Config, reinterpret_cast<const FcChar8*>(ApplicationFontDir));
    }
}

TFontSources::~TFontSources() = default;

std::vector<TFontSource> TFontSources::Candidates(const TFont& font) {
    std::vector<TFontSource> candidates;
    TFont sans = font;
    sans.Name = "sans-serif";
    for (const TFont& wanted : {font, sans})
        if (TFontSource matched = FImpl->Match(wanted); !matched.Name.empty()) candidates.push_back(std::move(matched));
    for (const char* path : LastResortFiles) candidates.push_back({path, 0, {}});
    return candidates;
}

} // namespace toolkit
