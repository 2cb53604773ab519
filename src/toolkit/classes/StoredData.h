#pragma once
#include <cstdint>
#include <vector>

#include "toolkit/canvas/ByteStream.h"
#include "toolkit/classes/ClassInfo.h"
#include "toolkit/classes/Filer.h"
#include "toolkit/classes/Persistent.h"
#include "toolkit/classes/Stream.h"

namespace toolkit {

// The rest of a binary property's stream, at most `limit` bytes (more raises EReadError).
std::vector<std::uint8_t> ReadRemainder(TStream& stream, std::int64_t limit);

// Makes a value object that streams itself as a binary "Data" property (a picture, a channel) a
// nested object of descriptions, as in Image.Data or Glyph.Data. The value must offer
// ReadData(TByteReader&), WriteData(TByteWriter&) const, DoWrite(const T* ancestor) const and
// Assign(const T*). The wrapper borrows the value; its owner keeps both alive together.
template <class T>
class TStoredData : public TPersistent {
public:
    // Largest block handed to the value's reader.
    static constexpr std::int64_t MaxDataBytes = std::int64_t{256} << 20;

    explicit TStoredData(T& value) : FValue(value) {}

    static const TClassInfo& StaticClassInfo() {
        static const TClassInfo info("TStoredData", &TPersistent::StaticClassInfo());
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    T& Value() const { return FValue; }

    void Assign(const TPersistent& source) override {
        if (auto* stored = dynamic_cast<const TStoredData*>(&source)) {
            FValue.Assign(&stored->FValue);
            return;
        }
        TPersistent::Assign(source);
    }

    void DefineProperties(TFiler& filer) override {
        auto* ancestor = dynamic_cast<TStoredData*>(filer.Ancestor());
        filer.DefineBinaryProperty(
            "Data",
            [this](TStream& stream) {
                const std::vector<std::uint8_t> bytes = ReadRemainder(stream, MaxDataBytes);
                TByteReader reader(bytes);
                FValue.ReadData(reader);
            },
            [this](TStream& stream) {
                TByteWriter writer;
                FValue.WriteData(writer);
                stream.WriteBuffer(writer.Bytes());
            },
            FValue.DoWrite(ancestor ? &ancestor->FValue : nullptr));
    }

private:
    T& FValue;
};

} // namespace toolkit
