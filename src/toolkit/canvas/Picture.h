#pragma once

#include <functional>
#include <memory>
#include <string>

#include "toolkit/canvas/ByteStream.h"
#include "toolkit/canvas/Graphic.h"

namespace toolkit {

// Holds at most one graphic and tells when it changes. Stored forms carry it as the binary property
// "Data": a length-prefixed class name, then the graphic's own data.
class TPicture {
public:
    using TChangeEvent = std::function<void(TPicture& sender)>;

    TPicture() = default;
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;

    TGraphic* Graphic() const { return FGraphic.get(); }
    // Takes the graphic (or none) and raises OnChange.
    void SetGraphic(std::unique_ptr<TGraphic> graphic);
    int32_t Width() const { return FGraphic ? FGraphic->Width() : 0; }
    int32_t Height() const { return FGraphic ? FGraphic->Height() : 0; }

    // A copy of the source's graphic (none for a null source or an empty one).
    void Assign(const TPicture* source);
    // The kind is chosen by the file's extension: .jpg, .jpeg, .jpe, .jfif or .bmp.
    void LoadFromFile(const std::string& path);

    // Raise EInvalidGraphic (or EReadError for data that ends early) on data they cannot use.
    void ReadData(TByteReader& stream);
    void WriteData(TByteWriter& stream) const;
    // Whether "Data" is written, given the filer's ancestor picture (null when there is none).
    bool DoWrite(const TPicture* ancestor) const;

    TChangeEvent OnChange;

private:
    void Changed();
    void Hook();

    std::unique_ptr<TGraphic> FGraphic;
};

// A new empty graphic of a stored class name ("TJPEGImage", "TBitmap"); null for any other name.
std::unique_ptr<TGraphic> CreateGraphic(const std::string& className);

} // namespace toolkit
