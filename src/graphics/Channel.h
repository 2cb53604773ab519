#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "graphics/ProChannel.h"
#include "toolkit/canvas/ByteStream.h"

namespace graphics {

// An 8-bit channel. Level mode (Grayscale): each byte is a level 0..255, used as coverage or light.
// Palette mode: each byte indexes a 256-entry palette of blue, green, red, 0, so the channel is an
// 8-bit picture. Stored forms carry it as the binary property "Data" (ReadData, WriteData, DoWrite).
class TChannel : public TProChannel {
public:
    using TChangeEvent = std::function<void(TChannel& Sender)>;

    // Side limit and storage limit of a channel read from a stream or sized by code.
    static constexpr int32_t MaxSide = 65535;
    static constexpr int64_t MaxDataSize = int64_t{256} << 20;

    explicit TChannel(bool Grayscale);
    ~TChannel() override;

    bool Grayscale() const { return FGrayscale; }
    // 1024 bytes while Active, otherwise null.
    uint8_t* Palette() const { return FPalette.get(); }

    // Empties the channel, then copies size, palette and pixels of an active TChannel source;
    // any other source (null, inactive, another kind) leaves it empty. Grayscale is never copied.
    void Assign(const TProChannel* Source);

    // The "Data" stream. ReadData raises EChannelError on a stream it cannot use, before anything
    // is allocated or read past the end.
    void ReadData(toolkit::TByteReader& Stream);
    void WriteData(toolkit::TByteWriter& Stream) const;
    // Whether "Data" is written, given the filer's ancestor object (null when there is none).
    bool DoWrite(const TProChannel* Ancestor) const;

    // The level (or palette index) at top-down pixel P; none outside the channel or while inactive.
    std::optional<uint8_t> LevelAt(TPoint P) const;

    TChangeEvent OnChange;

protected:
    void AllocData() override;
    void FreeData() override;

private:
    void Changed();

    bool FGrayscale;
    std::unique_ptr<uint8_t[]> FData;
    std::unique_ptr<uint8_t[]> FPalette;
};

} // namespace graphics
