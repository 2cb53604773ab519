/*
 * Builds the ordered list of font files or bytes to try for a requested font on POSIX desktops.
 * fontconfig is opened at run time and its entry points are bound one by one; if the library or
 * any entry point is missing, or its configuration fails to load, matching is skipped. Otherwise
 * the configuration is extended to accept bitmap faces and the extra font folder. Candidates then
 * asks it for the named family and after that for generic sans-serif. It always appends the fixed
 * last-resort paths, and appends the embedded face last when its resource was found.
 */
#include "toolkit/canvas/FontSources.h"

#include "platform/Library.h"
#include "platform/Resources.h"

#include <filesystem>
#include <optional>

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

// Candidates appends these after the fontconfig matches, in this order and with index 0, without
// checking that the files exist.
constexpr const char* LastResortFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/wine/fonts/tahoma.ttf",
};

// The face linked into the installer, for a desktop where fontconfig is missing or finds nothing.
TFontSource EmbeddedFace() {
    // Name and bytes stay empty when the resource is absent; Candidates then leaves this source
    // out.
    TFontSource source;
    if (auto bytes = platform::FindResource("FONT", "FALLBACK")) {
        source.Name = "embedded";
        const auto* first = reinterpret_cast<const uint8_t*>(bytes->data());
        source.Bytes.assign(first, first + bytes->size());
    }
    return source;
}

template <typename Function>
bool Bind(const platform::Library& library, Function*& function, const char* name) {
    // Casts the resolved symbol to the member's exact pointer type; the member is left null when
    // the name is not exported.
    function = reinterpret_cast<Function*>(library.Resolve(name));
    return function != nullptr;
}

// fontconfig, loaded from the system when the font engine starts rather than linked: the
// installer then starts where it is missing. Its headers give the types and constants only.
class TFontconfig {
public:
    // Succeeds or fails as a whole: if the library or any one symbol is missing, the partly bound
    // object is discarded and nullopt is returned.
    static std::optional<TFontconfig> Load() {
        auto library = platform::Library::LoadSystem("libfontconfig.so.1");
        if (!library) return std::nullopt;
        TFontconfig fc(std::move(*library));
        const platform::Library& l = fc.FLibrary;
        // The && chain stops at the first symbol that does not resolve, leaving later members
        // null, which is why an incomplete object is never returned.
        const bool complete = Bind(l, fc.InitLoadConfigAndFonts, "FcInitLoadConfigAndFonts") &&
                              Bind(l, fc.ConfigDestroy, "FcConfigDestroy") &&
                              Bind(l, fc.ConfigParseAndLoadFromMemory, "FcConfigParseAndLoadFromMemory") &&
                              Bind(l, fc.ConfigAppFontAddDir, "FcConfigAppFontAddDir") &&
                              Bind(l, fc.ConfigSubstitute, "FcConfigSubstitute") &&
                              Bind(l, fc.DefaultSubstitute, "FcDefaultSubstitute") &&
                              Bind(l, fc.FontMatch, "FcFontMatch") && Bind(l, fc.PatternCreate, "FcPatternCreate") &&
                              Bind(l, fc.PatternDestroy, "FcPatternDestroy") &&
                              Bind(l, fc.PatternAddString, "FcPatternAddString") &&
                              Bind(l, fc.PatternAddDouble, "FcPatternAddDouble") &&
                              Bind(l, fc.PatternAddInteger, "FcPatternAddInteger") &&
                              Bind(l, fc.PatternGetString, "FcPatternGetString") &&
                              Bind(l, fc.PatternGetInteger, "FcPatternGetInteger");
        if (!complete) return std::nullopt;
        return fc;
    }

    decltype(&::FcInitLoadConfigAndFonts) InitLoadConfigAndFonts = nullptr;
    decltype(&::FcConfigDestroy) ConfigDestroy = nullptr;
    decltype(&::FcConfigParseAndLoadFromMemory) ConfigParseAndLoadFromMemory = nullptr;
    decltype(&::FcConfigAppFontAddDir) ConfigAppFontAddDir = nullptr;
    decltype(&::FcConfigSubstitute) ConfigSubstitute = nullptr;
    decltype(&::FcDefaultSubstitute) DefaultSubstitute = nullptr;
    decltype(&::FcFontMatch) FontMatch = nullptr;
    decltype(&::FcPatternCreate) PatternCreate = nullptr;
    decltype(&::FcPatternDestroy) PatternDestroy = nullptr;
    decltype(&::FcPatternAddString) PatternAddString = nullptr;
    decltype(&::FcPatternAddDouble) PatternAddDouble = nullptr;
    decltype(&::FcPatternAddInteger) PatternAddInteger = nullptr;
    decltype(&::FcPatternGetString) PatternGetString = nullptr;
    decltype(&::FcPatternGetInteger) PatternGetInteger = nullptr;

private:
    explicit TFontconfig(platform::Library library) : FLibrary(std::move(library)) {}
    platform::Library FLibrary;
};

} // namespace

struct TFontSources::TImpl {
    std::optional<TFontconfig> Fc;
    // Set only after Fc has loaded, so whenever it is non-null, Fc holds the functions that the
    // destructor and Match call.
    FcConfig* Config = nullptr;
    // Read once when the implementation is built, before fontconfig is loaded.
    TFontSource Embedded = EmbeddedFace();

    ~TImpl() {
        if (Config) Fc->ConfigDestroy(Config);
    }

    // fontconfig's best file for the font, or an empty name.
    TFontSource Match(const TFont& font) const {
        TFontSource source;
        if (!Config) return source;
        FcPattern* pattern = Fc->PatternCreate();
        if (!pattern) return source;
        Fc->PatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(font.Name.c_str()));
        Fc->PatternAddDouble(pattern, FC_PIXEL_SIZE, font.PixelHeight());
        Fc->PatternAddInteger(pattern, FC_WEIGHT, font.Style.Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        Fc->PatternAddInteger(pattern, FC_SLANT, font.Style.Italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        // fontconfig expects the configuration substitutions and then the defaults to be applied
        // to the pattern before FcFontMatch; without them, generic families such as sans-serif are
        // not expanded.
        Fc->ConfigSubstitute(Config, pattern, FcMatchPattern);
        Fc->DefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = Fc->FontMatch(Config, pattern, &result);
        Fc->PatternDestroy(pattern);
        if (match) {
            FcChar8* path = nullptr;
            // The path points into the match pattern, so it is copied into Name before the match
            // is destroyed.
            if (Fc->PatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                source.Name = reinterpret_cast<const char*>(path);
            Fc->PatternGetInteger(match, FC_INDEX, 0, &source.Index);
            Fc->PatternDestroy(match);
        }
        return source;
    }
};

TFontSources::TFontSources() : FImpl(std::make_unique<TImpl>()) {
    FImpl->Fc = TFontconfig::Load();
    if (!FImpl->Fc) return;
    // Loads the user and system configuration; a null result leaves Config null, and Match then
    // returns empty names.
    FImpl->Config = FImpl->Fc->InitLoadConfigAndFonts();
    if (FImpl->Config) {
        // The return value is ignored, so a fragment that fails to parse leaves the loaded
        // configuration as it was; FcFalse stops fontconfig from complaining about it.
        FImpl->Fc->ConfigParseAndLoadFromMemory(FImpl->Config, reinterpret_cast<const FcChar8*>(AcceptBitmapFonts),
                                                FcFalse);
        std::error_code error;
        // The error_code overload reports a missing or unreadable folder as false instead of
        // throwing.
        if (std::filesystem::is_directory(ApplicationFontDir, error))
            FImpl->Fc->ConfigAppFontAddDir(FImpl->Config, reinterpret_cast<const FcChar8*>(ApplicationFontDir));
    }
}

TFontSources::~TFontSources() = default;

std::vector<TFontSource> TFontSources::Candidates(const TFont& font) {
    std::vector<TFontSource> candidates;
    // This copy differs only in family, so it asks fontconfig for its generic sans face at the
    // same size and style.
    TFont sans = font;
    sans.Name = "sans-serif";
    for (const TFont& wanted : {font, sans})
        if (TFontSource matched = FImpl->Match(wanted); !matched.Name.empty()) candidates.push_back(std::move(matched));
    // These are pushed unconditionally, so the list holds at least these entries even when
    // fontconfig is absent.
    for (const char* path : LastResortFiles) candidates.push_back({path, 0, {}});
    if (!FImpl->Embedded.Bytes.empty()) candidates.push_back(FImpl->Embedded);
    return candidates;
}

} // namespace toolkit
