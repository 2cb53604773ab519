/*
 * Decodes JPEG pictures through libjpeg from bytes kept in memory. TJpegDecoder wraps one
 * decompression: ReadHeader must succeed before Decode, and each guards its library calls with
 * setjmp, so a libjpeg error makes it return false and keeps the message for Error(). TJPEGImage
 * keeps only the file bytes and the scaled size. LoadFromBytes and SetScale reread the header,
 * while DIBNeeded decodes into a cached DIB section the first time pixels are asked for, and Draw
 * then copies that section to the canvas.
 */
#include "toolkit/canvas/JPEGImage.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <string>

#include <jpeglib.h>

#include "toolkit/canvas/Canvas.h"

namespace toolkit {

namespace {

// 256 << 20 bytes (256 MiB), handed to libjpeg's memory manager in ReadHeader.
constexpr long MaxDecoderMemory = 256L << 20;

// libjpeg's own error handler ends the process; this one jumps back to the call that failed.
struct TJpegErrors {
    jpeg_error_mgr Manager;
    std::jmp_buf Return;
    char Message[JMSG_LENGTH_MAX];
    int Warnings;
};

extern "C" void JpegErrorExit(j_common_ptr info) {
    // Manager is the first member, so the jpeg_error_mgr pointer libjpeg passes in is also the
    // address of the whole TJpegErrors.
    auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->Message);
    // Control resumes at the setjmp in ReadHeader or Decode, which then returns false.
    std::longjmp(errors->Return, 1);
}

extern "C" void JpegEmitMessage(j_common_ptr info, int level) {
    // Level -1 is a warning (corrupt or truncated data); the others are trace messages.
    if (level < 0) ++reinterpret_cast<TJpegErrors*>(info->err)->Warnings;
}

// One decompression, released on every path. The steps that may jump are plain functions with
// nothing to destroy in their frames.
class TJpegDecoder {
public:
    TJpegDecoder(const std::vector<uint8_t>& data, TJPEGScale scale) {
        FInfo.err = jpeg_std_error(&FErrors.Manager);
        FErrors.Manager.error_exit = JpegErrorExit;
        FErrors.Manager.emit_message = JpegEmitMessage;
        FErrors.Message[0] = 0;
        FErrors.Warnings = 0;
        FData = data.data();
        FSize = static_cast<unsigned long>(data.size());
        // The scale values 0 to 3 give denominators 1, 2, 4 and 8; for example, jsQuarter (2)
        // gives 1 << 2 = 4.
        FScaleDenominator = 1u << scale;
    }
    ~TJpegDecoder() {
        // FCreated is set only after jpeg_create_decompress returns, so an error during creation
        // leaves nothing to destroy.
        if (FCreated) jpeg_destroy_decompress(&FInfo);
    }
    TJpegDecoder(const TJpegDecoder&) = delete;
    TJpegDecoder& operator=(const TJpegDecoder&) = delete;

    bool ReadHeader() {
        // A nonzero return means JpegErrorExit jumped back here.
        if (setjmp(FErrors.Return)) return false;
        jpeg_create_decompress(&FInfo);
        FCreated = true;
        // A progressive file keeps every coefficient of the whole picture while it decodes; the
        // cap turns a header that declares a huge picture into an error instead of an allocation.
        FInfo.mem->max_memory_to_use = MaxDecoderMemory;
        jpeg_mem_src(&FInfo, FData, FSize);
        jpeg_read_header(&FInfo, TRUE);
        FInfo.scale_num = 1;
        FInfo.scale_denom = FScaleDenominator;
        // Blue, green, red order, to match the 24-bit layout of TPixelBuffer.
        FInfo.out_color_space = JCS_EXT_BGR;
        // Sets output_width and output_height from the scale: a 1000-pixel side gives 125 at 1/8,
        // and a 1001-pixel side gives 126, rounded up.
        jpeg_calc_output_dimensions(&FInfo);
        return true;
    }

    bool Decode(const TPixelBuffer& pixels) {
        if (setjmp(FErrors.Return)) return false;
        jpeg_start_decompress(&FInfo);
        while (FInfo.output_scanline < FInfo.output_height) {
            // One row at a time through Row(), so a bottom-up DIB with a negative pitch is filled
            // top row first.
            JSAMPROW row = pixels.Row(static_cast<int32_t>(FInfo.output_scanline));
            jpeg_read_scanlines(&FInfo, &row, 1);
        }
        jpeg_finish_decompress(&FInfo);
        return true;
    }

    // Tests the stored size rather than the scaled one, so choosing a small scale does not let an
    // oversized file through.
    bool StoredSizeFits(int32_t maxSide) const {
        return FInfo.image_width <= static_cast<JDIMENSION>(maxSide) && FInfo.image_height <= static_cast<JDIMENSION>(maxSide);
    }
    int32_t Width() const { return static_cast<int32_t>(FInfo.output_width); }
    int32_t Height() const { return static_cast<int32_t>(FInfo.output_height); }
    int Warnings() const { return FErrors.Warnings; }
    std::string Error() const { return std::string("JPEG error: ") + FErrors.Message; }

private:
    jpeg_decompress_struct FInfo{};
    TJpegErrors FErrors{};
    bool FCreated = false;
    const unsigned char* FData = nullptr;
    unsigned long FSize = 0;
    unsigned int FScaleDenominator = 1;
};

} // namespace

std::unique_ptr<TGraphic> TJPEGImage::Clone() const {
    auto copy = std::make_unique<TJPEGImage>();
    copy->FData = FData;
    copy->FScale = FScale;
    copy->FWidth = FWidth;
    copy->FHeight = FHeight;
    return copy;
}

void TJPEGImage::ReadSize() {
    // Zeroed first, so empty data leaves a 0 x 0 picture.
    FWidth = FHeight = 0;
    if (FData.empty()) return;
    TJpegDecoder decoder(FData, FScale);
    if (!decoder.ReadHeader()) throw EInvalidGraphic(decoder.Error());
    if (!decoder.StoredSizeFits(MaxSide)) throw EInvalidGraphic("JPEG image too large");
    FWidth = decoder.Width();
    FHeight = decoder.Height();
}

void TJPEGImage::LoadFromBytes(std::span<const uint8_t> fileBytes) {
    // The old bytes are kept so that a damaged file restores the previous data and size before the
    // error is rethrown. The cached DIB stays dropped, so the old picture is decoded again when
    // next needed.
    std::vector<uint8_t> previous = std::move(FData);
    FData.assign(fileBytes.begin(), fileBytes.end());
    FDib.reset();
    try {
        ReadSize();
    } catch (...) {
        FData = std::move(previous);
        ReadSize();
        throw;
    }
    // OnChange fires only after the new header has been read successfully.
    Changed();
}

void TJPEGImage::ReadData(TByteReader& stream) {
    const uint32_t count = stream.ReadU32();
    LoadFromBytes(stream.ReadSpan(count));
}

void TJPEGImage::WriteData(TByteWriter& stream) const {
    stream.WriteU32(static_cast<uint32_t>(FData.size()));
    stream.Write(FData.data(), FData.size());
}

void TJPEGImage::SetScale(TJPEGScale scale) {
    // Values past jsEighth are ignored, as is the current scale.
    if (scale == FScale || scale > jsEighth) return;
    FScale = scale;
    FDib.reset();
    ReadSize();
    Changed();
}

void TJPEGImage::DIBNeeded() const {
    // Returns without decoding when pixels are already cached or the size is zero, for example
    // after empty data.
    if (FDib || FWidth <= 0 || FHeight <= 0) return;
    TJpegDecoder decoder(FData, FScale);
    if (!decoder.ReadHeader()) throw EInvalidGraphic(decoder.Error());
    auto dib = TDibSection::Create(decoder.Width(), decoder.Height());
    if (!dib) throw EInvalidGraphic("Out of memory for JPEG image");
    if (!decoder.Decode(dib->Pixels())) throw EInvalidGraphic(decoder.Error());
    // Set only after a decode succeeds, so a failed decode keeps the previous count.
    FWarnings = decoder.Warnings();
    FDib = std::move(dib);
}

TPixelBuffer TJPEGImage::Pixels() const {
    DIBNeeded();
    return FDib ? FDib->Pixels() : TPixelBuffer{};
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) const {
    const TPixelBuffer pixels = Pixels();
    if (pixels.IsEmpty()) return;
    // The source rectangle covers the whole decoded picture, which is stretched to the target
    // rectangle converted to device coordinates.
    canvas.BlitPixels(canvas.ToDevice(rect), pixels, {0, 0, pixels.Width, pixels.Height});
}

} // namespace toolkit
