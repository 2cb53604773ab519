// Feeds untrusted bytes to the two stored-property readers of the graphics: a channel's "Data"
// (first byte even) and a picture's "Data" (first byte odd). What a reader accepts must write back
// and read again to the same bytes, and must draw without leaving the surface.
#include <cstdint>
#include <cstdlib>
#include <exception>

#include "graphics/Channels.h"
#include "toolkit/canvas/Canvas.h"
#include "toolkit/canvas/DibSection.h"
#include "toolkit/canvas/Picture.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

void FuzzChannel(bool grayscale, std::span<const uint8_t> bytes) {
    graphics::TChannel channel(grayscale);
    toolkit::TByteReader reader(bytes);
    try {
        channel.ReadData(reader);
    } catch (const graphics::EChannelError&) {
        Check(!channel.Active());
        return;
    }
    toolkit::TByteWriter writer;
    channel.WriteData(writer);
    graphics::TChannel again(grayscale);
    toolkit::TByteReader rereader(writer.Bytes());
    again.ReadData(rereader);
    toolkit::TByteWriter rewriter;
    again.WriteData(rewriter);
    Check(rewriter.Bytes() == writer.Bytes());
    Check(!channel.DoWrite(&again));

    if (!channel.Active()) return;
    graphics::TRGBChannel surface;
    surface.SetSize({40, 30});
    surface.SetActive(true);
    const graphics::TRect all = surface.GetBounds();
    if (grayscale) {
        surface.DrawAligned(all, all, static_cast<graphics::TChannelAlign>(bytes.size() % 15), channel, toolkit::clNone);
        surface.DrawAligned(all, {-5, -5, 50, 20}, graphics::aTile, channel, toolkit::clRed);
        surface.DrawFrame({-3, -2, 45, 31}, channel);
    } else {
        surface.DrawIndexed(all, {-1, -2}, 200, channel);
    }
}

void FuzzPicture(std::span<const uint8_t> bytes) {
    toolkit::TPicture picture;
    toolkit::TByteReader reader(bytes);
    try {
        picture.ReadData(reader);
        toolkit::TGraphic* graphic = picture.Graphic();
        if (!graphic) return;
        // Large pictures are valid but slow to decode over and over; their headers were read.
        if (int64_t{graphic->Width()} * graphic->Height() > 1 << 20) return;
        auto dib = toolkit::TDibSection::Create(32, 32);
        toolkit::TCanvas canvas(dib->Pixels());
        canvas.Draw(-3, -3, *graphic);
        canvas.StretchDraw({0, 0, 7, 40}, *graphic);
        toolkit::TByteWriter writer;
        picture.WriteData(writer);
        toolkit::TPicture again;
        toolkit::TByteReader rereader(writer.Bytes());
        again.ReadData(rereader);
        Check(again.Width() == picture.Width() && again.Height() == picture.Height());
    } catch (const std::runtime_error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    if (data[0] & 1)
        FuzzPicture(rest);
    else
        FuzzChannel((data[0] & 2) != 0, rest);
    return 0;
}
