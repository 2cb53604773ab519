/*
 * Converts window shapes between TRegion and the little-endian region-data block, and stores them
 * as a form's binary property. RegionFromData checks the header, the count and every rectangle
 * before it builds a region. RegionToData cuts the region into horizontal bands and writes one
 * rectangle per span. TPlasmaRegion keeps an optional region. ReadData and WriteData frame the
 * block with a 32-bit byte count, and SetRegion passes any region through both conversions so that
 * the held region matches what a reload would give.
 */
#include "ui/UPlasmaEd.h"

#include <algorithm>
#include <limits>

#include "toolkit/classes/ClassInfo.h"
#include "toolkit/classes/Filer.h"
#include "toolkit/classes/Stream.h"

namespace ui {

using toolkit::TRect;
using toolkit::TRegion;

namespace {

// Four 32-bit header fields plus the 16-byte bounding rectangle make up the 32 bytes.
constexpr std::int32_t HeaderSize = 32;
constexpr std::int32_t RectangleList = 1;
constexpr std::int32_t RectBytes = 16;
// Far more rectangles than any window outline needs; a larger count is refused.
constexpr std::int32_t MaxRectangles = 20000;

// Builds the value unsigned and then reinterprets it, so the bytes FF FF FF FF read as -1; callers
// ensure that offset + 4 lies within data.
std::int32_t ReadLE32(std::span<const std::uint8_t> data, std::size_t offset) {
    const std::uint32_t value = std::uint32_t{data[offset]} | std::uint32_t{data[offset + 1]} << 8 |
                                std::uint32_t{data[offset + 2]} << 16 | std::uint32_t{data[offset + 3]} << 24;
    return static_cast<std::int32_t>(value);
}

void WriteLE32(std::vector<std::uint8_t>& out, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(bits >> shift));
}

// One horizontal band: rows top..bottom covered by the sorted, disjoint spans.
struct TBand {
    std::int32_t Top, Bottom;
    std::vector<std::pair<std::int32_t, std::int32_t>> Spans;
};

// Cuts the region at every distinct top and bottom edge. For example, the rects (0,0,10,5) and
// (5,0,15,10) give edges 0, 5 and 10. The band 0..5 has spans 0..10 and 5..15, which merge to
// 0..15, and the band 5..10 has the span 5..15.
std::vector<TBand> Bands(const TRegion& region) {
    std::vector<std::int32_t> edges;
    for (const TRect& r : region.Rects()) {
        edges.push_back(r.Top);
        edges.push_back(r.Bottom);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<TBand> bands;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        TBand band{edges[i], edges[i + 1], {}};
        for (const TRect& r : region.Rects())
            if (r.Top <= band.Top && r.Bottom >= band.Bottom) band.Spans.emplace_back(r.Left, r.Right);
        // Slices that no rectangle covers are dropped, so a gap keeps the bands on either side of
        // it apart.
        if (band.Spans.empty()) continue;
        std::sort(band.Spans.begin(), band.Spans.end());
        std::vector<std::pair<std::int32_t, std::int32_t>> merged;
        for (const auto& span : band.Spans) {
            // Touching spans merge too: 0..5 and 5..9 become 0..9.
            if (!merged.empty() && span.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, span.second);
            else
                merged.push_back(span);
        }
        band.Spans = std::move(merged);
        // A slice directly below a band with identical spans only lowers that band's bottom.
        if (!bands.empty() && bands.back().Bottom == band.Top && bands.back().Spans == band.Spans)
            bands.back().Bottom = band.Bottom;
        else
            bands.push_back(std::move(band));
    }
    return bands;
}

} // namespace

const toolkit::TClassInfo& TPlasmaRegion::StaticClassInfo() {
    static const toolkit::TClassInfo info("TPlasmaRegion", &toolkit::TPersistent::StaticClassInfo());
    return info;
}

std::optional<TRegion> RegionFromData(std::span<const std::uint8_t> data) {
    if (data.size() < static_cast<std::size_t>(HeaderSize)) return std::nullopt;
    if (ReadLE32(data, 0) != HeaderSize || ReadLE32(data, 4) != RectangleList) return std::nullopt;
    const std::int32_t count = ReadLE32(data, 8);
    if (count < 0 || count > MaxRectangles) return std::nullopt;
    // Computed in 64 bits; with the count capped at 20000, the largest block needed is 320032
    // bytes.
    const std::uint64_t needed = HeaderSize + std::uint64_t{static_cast<std::uint32_t>(count)} * RectBytes;
    if (needed > data.size()) return std::nullopt;

    TRegion region;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t at = HeaderSize + static_cast<std::size_t>(i) * RectBytes;
        const TRect r{ReadLE32(data, at), ReadLE32(data, at + 4), ReadLE32(data, at + 8), ReadLE32(data, at + 12)};
        // One inverted rectangle rejects the whole block, while empty rectangles are skipped.
        if (r.Right < r.Left || r.Bottom < r.Top) return std::nullopt;
        if (r.Right > r.Left && r.Bottom > r.Top) region.Union(r);
    }
    return region;
}

std::vector<std::uint8_t> RegionToData(const TRegion& region) {
    std::vector<TRect> rects;
    for (const TBand& band : Bands(region))
        for (const auto& [left, right] : band.Spans) rects.push_back({left, band.Top, right, band.Bottom});

    const TRect bound = rects.empty() ? TRect{} : region.BoundingBox();
    std::vector<std::uint8_t> out;
    out.reserve(HeaderSize + rects.size() * RectBytes);
    WriteLE32(out, HeaderSize);
    WriteLE32(out, RectangleList);
    WriteLE32(out, static_cast<std::int32_t>(rects.size()));
    // The list size is the rectangle count times 16 bytes.
    WriteLE32(out, static_cast<std::int32_t>(rects.size() * RectBytes));
    for (std::int32_t v : {bound.Left, bound.Top, bound.Right, bound.Bottom}) WriteLE32(out, v);
    for (const TRect& r : rects)
        for (std::int32_t v : {r.Left, r.Top, r.Right, r.Bottom}) WriteLE32(out, v);
    return out;
}

void TPlasmaRegion::SetRegionData(std::span<const std::uint8_t> data) { FRegion = RegionFromData(data); }

void TPlasmaRegion::SetRegion(const std::optional<TRegion>& region) {
    // A copy made through its region data, as the stored form would give it back.
    FRegion = region ? RegionFromData(RegionToData(*region)) : std::nullopt;
}

std::vector<std::uint8_t> TPlasmaRegion::RegionData() const {
    // No region gives an empty block, which WriteData stores as a zero count.
    return FRegion ? RegionToData(*FRegion) : std::vector<std::uint8_t>{};
}

void TPlasmaRegion::DefineProperties(toolkit::TFiler& filer) {
    toolkit::TPersistent::DefineProperties(filer);
    filer.DefineBinaryProperty(
        "Data", [this](toolkit::TStream& stream) { ReadData(stream); },
        [this](toolkit::TStream& stream) { WriteData(stream); }, true);
}

void TPlasmaRegion::ReadData(toolkit::TStream& stream) {
    const std::int32_t size = stream.ReadInt32();
    // A zero or negative count means no region, which matches what WriteData writes when there is
    // none.
    if (size <= 0) {
        SetRegion(std::nullopt);
        return;
    }
    // A block announcing more than the stream holds (or more than any shape needs) is refused whole.
    const std::int64_t available = stream.Size() - stream.Position();
    if (size > available || size > MaxDataBytes) {
        // Moves to the stream's end, so none of the announced bytes are read as anything else.
        stream.SetPosition(stream.Size());
        SetRegion(std::nullopt);
        return;
    }
    // At most MaxDataBytes are allocated here, and never more than the stream still holds.
    std::vector<std::uint8_t> buffer(static_cast<std::size_t>(size));
    stream.ReadBuffer(buffer);
    // A block that fails validation leaves no region.
    SetRegionData(buffer);
}

void TPlasmaRegion::WriteData(toolkit::TStream& stream) const {
    const std::vector<std::uint8_t> data = RegionData();
    stream.WriteInt32(static_cast<std::int32_t>(data.size()));
    if (!data.empty()) stream.WriteBuffer(data);
}

} // namespace ui
