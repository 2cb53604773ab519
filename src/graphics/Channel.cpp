/*
 * Holds an 8-bit paletted channel and stores it in the bitmap info header layout. ReadData accepts
 * a 12-byte core or a 40-byte info header and checks every size against the stream before changing
 * the channel. It then reads the palette and the padded rows. WriteData always writes the 40-byte
 * form with 256 four-byte palette entries. DoWrite compares against an ancestor channel to decide
 * whether anything differs, and Changed tells OnChange after content changes.
 */
#include "graphics/Channel.h"

#include <cstring>
#include <stdexcept>

#include "graphics/ChannelError.h"

namespace graphics {

namespace {

constexpr size_t PaletteBytes = 1024;
constexpr uint32_t CoreHeaderSize = 12;
constexpr uint32_t InfoHeaderSize = 40;

// Rows are padded to a multiple of 4 bytes: width 5 and height 3 give 8 * 3 = 24 bytes.
int64_t StorageBytes(int64_t width, int64_t height) { return ((width + 3) & ~int64_t{3}) * height; }

} // namespace

TChannel::TChannel(bool Grayscale) : TProChannel(1), FGrayscale(Grayscale) {}

TChannel::~TChannel() { SetActive(false); }

void TChannel::AllocData() {
    // The check is done in 64 bits before the size_t cast, so a negative or too-large size throws
    // instead of allocating.
    if (Width() < 0 || Height() < 0 || StorageBytes(Width(), Height()) > MaxDataSize)
        throw std::length_error("channel size out of range");
    // The () value-initialises both buffers, so new pixels and palette entries start at zero.
    FData.reset(new uint8_t[static_cast<size_t>(DataSize())]());
    FPalette.reset(new uint8_t[PaletteBytes]());
    FBits = FData.get();
}

void TChannel::FreeData() {
    FData.reset();
    FPalette.reset();
    FBits = nullptr;
    Changed();
}

void TChannel::Changed() {
    if (OnChange) OnChange(*this);
}

void TChannel::Assign(const TProChannel* Source) {
    SetActive(false);
    const auto* source = dynamic_cast<const TChannel*>(Source);
    // Deactivating comes first, so a source that is not a TChannel, or is inactive, leaves this
    // channel inactive.
    if (!source || !source->Active()) return;
    SetSize({source->Width(), source->Height()});
    SetActive(true);
    std::memcpy(FPalette.get(), source->FPalette.get(), PaletteBytes);
    if (DataSize() > 0) std::memcpy(FBits, source->FBits, static_cast<size_t>(DataSize()));
    Changed();
}

void TChannel::ReadData(toolkit::TByteReader& Stream) {
    SetActive(false);
    if (Stream.Remaining() < 4) throw EChannelError(SInvalidStreamFormat);
    const uint32_t headerSize = Stream.ReadU32();
    // Size 0 is what WriteData writes for an inactive channel; the channel stays inactive.
    if (headerSize == 0) return;

    int64_t width = 0, height = 0;
    uint16_t bitsPerPixel = 0;
    uint32_t colors = 256;
    size_t entryBytes = 4;
    // A header size counts its own 4 bytes, hence the remaining-length checks against the size
    // minus 4.
    if (headerSize == CoreHeaderSize) {
        if (Stream.Remaining() < CoreHeaderSize - 4) throw EChannelError(SInvalidStreamFormat);
        width = Stream.ReadU16();
        height = Stream.ReadU16();
        Stream.Skip(2); // planes
        bitsPerPixel = Stream.ReadU16();
        // Core headers always carry 256 palette entries of 3 bytes each.
        entryBytes = 3;
    } else if (headerSize == InfoHeaderSize) {
        if (Stream.Remaining() < InfoHeaderSize - 4) throw EChannelError(SInvalidStreamFormat);
        width = Stream.ReadI32();
        height = Stream.ReadI32();
        Stream.Skip(2); // planes
        bitsPerPixel = Stream.ReadU16();
        Stream.Skip(16); // compression, image size, resolutions
        const uint32_t used = Stream.ReadU32();
        Stream.Skip(4); // important colours
        // A colour count of 0 stands for a full 256-entry palette.
        colors = used == 0 ? 256 : used;
    } else {
        throw EChannelError(SInvalidStreamFormat);
    }

    // Sizes are checked before any of them is stored, so a refused stream keeps the previous size;
    // only the wrong pixel depth stores the size first, as the format's readers always have.
    if (width < 0 || height < 0 || width > MaxSide || height > MaxSide) throw EChannelError(SInvalidStreamFormat);
    if (bitsPerPixel != 8) {
        SetSize({static_cast<int32_t>(width), static_cast<int32_t>(height)});
        throw EChannelError(SOnly256Colors);
    }
    if (colors > 256) throw EChannelError(SInvalidStreamFormat);
    // Example: 16 colours with 4-byte entries need 64 palette bytes ahead of the pixel data.
    const size_t paletteBytes = colors * entryBytes;
    const int64_t dataBytes = StorageBytes(width, height);
    // The palette and the pixel bytes must both be present before the channel is changed; the sum
    // is taken in 64 bits.
    if (dataBytes > MaxDataSize || Stream.Remaining() < paletteBytes + static_cast<uint64_t>(dataBytes))
        throw EChannelError(SInvalidStreamFormat);

    const std::span<const uint8_t> stored = Stream.ReadSpan(paletteBytes);
    SetSize({static_cast<int32_t>(width), static_cast<int32_t>(height)});
    SetActive(true);
    if (!FGrayscale) {
        // Entries past a short colour count stay zero.
        for (size_t i = 0; i < colors; ++i) std::memcpy(FPalette.get() + 4 * i, stored.data() + entryBytes * i, 3);
    }
    Stream.Read(FBits, static_cast<size_t>(dataBytes));
    Changed();
}

void TChannel::WriteData(toolkit::TByteWriter& Stream) const {
    if (!Active()) {
        Stream.WriteU32(0);
        return;
    }
    Stream.WriteU32(InfoHeaderSize);
    Stream.WriteI32(Width());
    Stream.WriteI32(Height());
    Stream.WriteU16(0); // planes: 0, as the stored forms have it
    Stream.WriteU16(8);
    Stream.WriteZeros(16);
    // The colour count is written as 256, matching the full palette the loop below writes.
    Stream.WriteU32(256);
    Stream.WriteU32(0);
    // Each entry is written as its 3 palette bytes followed by a zero.
    for (size_t i = 0; i < 256; ++i) {
        Stream.Write(FPalette.get() + 4 * i, 3);
        Stream.WriteU8(0);
    }
    Stream.Write(FBits, static_cast<size_t>(DataSize()));
}

bool TChannel::DoWrite(const TProChannel* Ancestor) const {
    const auto* ancestor = dynamic_cast<const TChannel*>(Ancestor);
    // Without a TChannel ancestor, only an active channel has anything to write.
    if (!ancestor) return Active();
    if (Active() != ancestor->Active() || Width() != ancestor->Width() || Height() != ancestor->Height() ||
        FGrayscale != ancestor->FGrayscale)
        return true;
    // Two inactive channels of equal size and mode have nothing else to compare.
    if (!Active()) return false;
    // Palettes are compared only in colour mode.
    if (!FGrayscale && std::memcmp(FPalette.get(), ancestor->FPalette.get(), PaletteBytes) != 0) return true;
    // An active channel with no pixel bytes differs only through the checks above.
    return DataSize() > 0 && std::memcmp(FBits, ancestor->FBits, static_cast<size_t>(DataSize())) != 0;
}

std::optional<uint8_t> TChannel::LevelAt(TPoint P) const {
    if (!Active() || P.X < 0 || P.Y < 0 || P.X >= Width() || P.Y >= Height()) return std::nullopt;
    return *PixelAddress(P.X, P.Y + 1);
}

} // namespace graphics
