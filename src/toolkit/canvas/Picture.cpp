/*
 * Keeps one graphic in a TPicture, which is filled from a file chosen by extension, from stored
 * data chosen by class name, or from another picture. Each of these paths ends in SetGraphic.
 * SetGraphic hooks the graphic's OnChange back to the picture and then raises the picture's own
 * OnChange.
 */
#include "toolkit/canvas/Picture.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "toolkit/canvas/Bitmap.h"
#include "toolkit/canvas/JPEGImage.h"

namespace toolkit {

std::unique_ptr<TGraphic> CreateGraphic(const std::string& className) {
    if (className == "TJPEGImage") return std::make_unique<TJPEGImage>();
    if (className == "TBitmap") return std::make_unique<TBitmap>();
    return nullptr;
}

void TPicture::Changed() {
    if (OnChange) OnChange(*this);
}

void TPicture::Hook() {
    // Captures this, so changes inside the graphic, such as a JPEG scale change, reach the
    // picture's OnChange.
    if (FGraphic) FGraphic->OnChange = [this](TGraphic&) { Changed(); };
}

void TPicture::SetGraphic(std::unique_ptr<TGraphic> graphic) {
    FGraphic = std::move(graphic);
    Hook();
    Changed();
}

void TPicture::Assign(const TPicture* source) {
    SetGraphic(source && source->FGraphic ? source->FGraphic->Clone() : nullptr);
}

void TPicture::LoadFromFile(const std::string& path) {
    std::string extension = std::filesystem::path(path).extension().string();
    // Lowercased, so ".JPG" matches ".jpg".
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::unique_ptr<TGraphic> graphic;
    if (extension == ".jpg" || extension == ".jpeg" || extension == ".jpe" || extension == ".jfif")
        graphic = std::make_unique<TJPEGImage>();
    else if (extension == ".bmp")
        graphic = std::make_unique<TBitmap>();
    else
        throw EInvalidGraphic("Unknown picture file extension (" + extension + ")");
    // Loaded before SetGraphic, so a file that fails leaves the current graphic in place.
    graphic->LoadFromFile(path);
    SetGraphic(std::move(graphic));
}

void TPicture::ReadData(TByteReader& stream) {
    // The name length is one byte, so names are at most 255 bytes long; a length of zero stores no
    // graphic.
    const uint8_t length = stream.ReadU8();
    const std::span<const uint8_t> name = stream.ReadSpan(length);
    const std::string className(name.begin(), name.end());
    if (className.empty()) {
        SetGraphic(nullptr);
        return;
    }
    std::unique_ptr<TGraphic> graphic = CreateGraphic(className);
    if (!graphic) throw EInvalidGraphic("Unknown picture format " + className);
    graphic->ReadData(stream);
    SetGraphic(std::move(graphic));
}

void TPicture::WriteData(TByteWriter& stream) const {
    const std::string className = FGraphic ? FGraphic->ClassName() : std::string();
    stream.WriteU8(static_cast<uint8_t>(className.size()));
    stream.Write(className.data(), className.size());
    if (FGraphic) FGraphic->WriteData(stream);
}

bool TPicture::DoWrite(const TPicture* ancestor) const {
    // With no ancestor, data is written only when a graphic is held.
    if (!ancestor) return FGraphic != nullptr;
    TByteWriter mine, theirs;
    WriteData(mine);
    ancestor->WriteData(theirs);
    // Compares the serialised bytes, so data is written only when it would differ from the
    // ancestor's.
    return mine.Bytes() != theirs.Bytes();
}

} // namespace toolkit
