#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "toolkit/canvas/Region.h"
#include "toolkit/classes/Persistent.h"

namespace toolkit {
class TStream;
}

namespace ui {

class TPlasmaForm;

// The shape of a TPlasmaForm's parent, stored as the binary property "Data": a signed 32-bit byte
// count, then a region-data block (32-byte header: header size, type 1, rectangle count, list size,
// bounding rectangle; then the rectangles as left, top, right, bottom), all little-endian.
class TPlasmaRegion : public toolkit::TPersistent {
public:
    // Largest region-data block accepted from a description.
    static constexpr std::int32_t MaxDataBytes = 1 << 20;

    explicit TPlasmaRegion(TPlasmaForm* ownerForm) : OwnerForm(ownerForm) {}

    static const toolkit::TClassInfo& StaticClassInfo();
    const toolkit::TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    const std::optional<toolkit::TRegion>& Region() const { return FRegion; }
    // Builds the region from a region-data block; a block that is not a valid description of
    // rectangles gives no region.
    void SetRegionData(std::span<const std::uint8_t> data);
    void SetRegion(const std::optional<toolkit::TRegion>& region);
    // The held region as a region-data block in band order; empty when there is no region.
    std::vector<std::uint8_t> RegionData() const;

    void DefineProperties(toolkit::TFiler& filer) override;
    void ReadData(toolkit::TStream& stream);
    void WriteData(toolkit::TStream& stream) const;

    TPlasmaForm* const OwnerForm;

private:
    std::optional<toolkit::TRegion> FRegion;
};

// A region from a region-data block, or none when the block is not valid.
std::optional<toolkit::TRegion> RegionFromData(std::span<const std::uint8_t> data);
// The region as a region-data block: horizontal bands sorted by top, rectangles by left, bands of
// equal spans joined.
std::vector<std::uint8_t> RegionToData(const toolkit::TRegion& region);

} // namespace ui
