#pragma once

#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>

#include "toolkit/canvas/ByteStream.h"
#include "toolkit/canvas/Geometry.h"

namespace toolkit {

class TCanvas;

// Raised when a picture's data cannot be used.
class EInvalidGraphic : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A picture that knows its size and draws itself; the kinds are TBitmap and TJPEGImage.
class TGraphic {
public:
    using TChangeEvent = std::function<void(TGraphic& sender)>;

    virtual ~TGraphic() = default;

    // The class name written before the graphic's data in a stored picture.
    virtual std::string ClassName() const = 0;
    virtual std::unique_ptr<TGraphic> Clone() const = 0;

    virtual int32_t Width() const = 0;
    virtual int32_t Height() const = 0;
    bool Empty() const { return Width() <= 0 || Height() <= 0; }

    // Draws the whole graphic into rect of the canvas (logical coordinates), stretched if the sizes
    // differ.
    virtual void Draw(TCanvas& canvas, const TRect& rect) const = 0;

    // The graphic's own stored data (after the class name in a stored picture).
    virtual void ReadData(TByteReader& stream) = 0;
    virtual void WriteData(TByteWriter& stream) const = 0;

    // Replaces the content with a whole file's bytes in the graphic's own format.
    virtual void LoadFromBytes(std::span<const uint8_t> fileBytes) = 0;
    // Reads a file (at most MaxFileBytes) and loads it.
    void LoadFromFile(const std::string& path);

    static constexpr size_t MaxFileBytes = size_t{64} << 20;

    TChangeEvent OnChange;

protected:
    void Changed() {
        if (OnChange) OnChange(*this);
    }
};

} // namespace toolkit
