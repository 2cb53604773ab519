#pragma once
// Where the font engine gets a face's bytes: the system's own font lookup, asked the way it
// answers best (fontconfig for a file on Linux, GDI for the font's data on Windows).

#include "toolkit/canvas/Font.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace toolkit {

// One place a face may be opened from: a file and a face index in it, or the face's bytes
// themselves (Bytes not empty; Name then only names them).
struct TFontSource {
    std::string Name;
    int Index = 0;
    std::vector<uint8_t> Bytes;
};

class TFontSources {
public:
    TFontSources();
    ~TFontSources();
    TFontSources(const TFontSources&) = delete;
    TFontSources& operator=(const TFontSources&) = delete;

    // Best first: the system's match for the font, then its sans face, then fixed last resorts.
    std::vector<TFontSource> Candidates(const TFont& font);

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace toolkit
