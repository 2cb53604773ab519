#include "toolkit/canvas/FontSources.h"

#include "platform/win32/WideText.h"
#include "platform/win32/WindowsApi.h"

namespace toolkit {

namespace {

// A collection file ("ttcf") is asked for whole; otherwise table 0 is the whole font file.
constexpr DWORD CollectionTag = 0x66637474;

// Faces every Windows has, for when the named one does not answer: first the outline twin of the
// classic bitmap dialog face, which has its metrics.
constexpr const wchar_t* SansFaces[] = {L"Microsoft Sans Serif", L"Tahoma", L"Arial"};

// The bytes of the font GDI picks for a face name, size and style: FreeType renders them as it
// renders a font file elsewhere. Empty when GDI's pick has no outline data (a bitmap font).
TFontSource Match(const std::wstring& faceName, const TFont& font) {
    TFontSource source;
    LOGFONTW wanted{};
    wanted.lfHeight = -font.PixelHeight(); // negative: the character height, as a pixel size is
    wanted.lfWeight = font.Style.Bold ? FW_BOLD : FW_NORMAL;
    wanted.lfItalic = font.Style.Italic ? TRUE : FALSE;
    wanted.lfCharSet = DEFAULT_CHARSET;
    wanted.lfOutPrecision = OUT_TT_PRECIS;
    faceName.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    HFONT handle = ::CreateFontIndirectW(&wanted);
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (handle != nullptr && dc != nullptr) {
        HGDIOBJ previous = ::SelectObject(dc, handle);
        wchar_t picked[LF_FACESIZE] = {};
        ::GetTextFaceW(dc, LF_FACESIZE, picked);
        for (const DWORD table : {CollectionTag, DWORD{0}}) {
            const DWORD size = ::GetFontData(dc, table, 0, nullptr, 0);
            if (size == GDI_ERROR || size == 0) continue;
            source.Bytes.resize(size);
            if (::GetFontData(dc, table, 0, source.Bytes.data(), size) != size) {
                source.Bytes.clear();
                continue;
            }
            source.Name = "gdi:" + platform::Narrow(picked);
            break;
        }
        ::SelectObject(dc, previous);
    }
    if (dc != nullptr) ::DeleteDC(dc);
    if (handle != nullptr) ::DeleteObject(handle);
    return source;
}

} // namespace

struct TFontSources::TImpl {};

TFontSources::TFontSources() = default;

TFontSources::~TFontSources() = default;

std::vector<TFontSource> TFontSources::Candidates(const TFont& font) {
    std::vector<TFontSource> candidates;
    if (TFontSource matched = Match(platform::Widen(font.Name), font); !matched.Bytes.empty())
        candidates.push_back(std::move(matched));
    for (const wchar_t* face : SansFaces)
        if (TFontSource matched = Match(face, font); !matched.Bytes.empty()) {
            candidates.push_back(std::move(matched));
            break;
        }
    return candidates;
}

} // namespace toolkit
