/*
 * Turns a pixel mask into banded rectangles and writes them out as region data. RowRuns splits one
 * row into half-open runs of non-zero bytes. BandsFromMask grows a band downward for as long as
 * the following rows have exactly the same runs, then emits one rectangle per run.
 * EncodeRegionData writes the byte count, the header with the bounding box, then the rectangles in
 * the order it is given them.
 */
#include "RegionStream.h"

#include "ByteWriter.h"

#include <algorithm>
#include <limits>

namespace {

using Runs = std::vector<std::pair<int32_t, int32_t>>;

Runs RowRuns(const std::vector<uint8_t>& mask, int width, int y) {
    Runs runs;
    const uint8_t* row = &mask[static_cast<size_t>(y) * width];
    // A row 0 1 1 0 1 gives the runs (1, 3) and (4, 5).
    for (int x = 0; x < width;) {
        if (!row[x]) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < width && row[x]) ++x;
        runs.emplace_back(start, x);
    }
    return runs;
}

} // namespace

std::vector<RegionRect> BandsFromMask(const std::vector<uint8_t>& mask, int width, int height) {
    std::vector<RegionRect> rects;
    for (int top = 0; top < height;) {
        const Runs runs = RowRuns(mask, width, top);
        int bottom = top + 1;
        while (bottom < height && RowRuns(mask, width, bottom) == runs) ++bottom;
        for (const auto& [left, right] : runs) rects.push_back({left, top, right, bottom});
        top = bottom;
    }
    return rects;
}

std::vector<uint8_t> EncodeRegionData(const std::vector<RegionRect>& rects) {
    constexpr int32_t HeaderSize = 32;
    constexpr int32_t RectangleList = 1;
    ByteWriter out;
    if (rects.empty()) {
        out.I32(0); // no region
        return out.Take();
    }
    // The bound starts at the opposite extremes, so the first rectangle replaces every side of it.
    RegionRect bound{std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max(),
                     std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()};
    for (const RegionRect& r : rects) {
        bound.left = std::min(bound.left, r.left);
        bound.top = std::min(bound.top, r.top);
        bound.right = std::max(bound.right, r.right);
        bound.bottom = std::max(bound.bottom, r.bottom);
    }
    const auto count = static_cast<int32_t>(rects.size());
    // Four header values of 4 bytes plus the 16-byte bound make the 32-byte header. With 3
    // rectangles, 32 + 48 = 80 bytes follow.
    out.I32(HeaderSize + 16 * count);
    out.I32(HeaderSize);
    out.I32(RectangleList);
    out.I32(count);
    out.I32(16 * count);
    for (int32_t value : {bound.left, bound.top, bound.right, bound.bottom}) out.I32(value);
    for (const RegionRect& r : rects)
        for (int32_t value : {r.left, r.top, r.right, r.bottom}) out.I32(value);
    return out.Take();
}
