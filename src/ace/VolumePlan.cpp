#include "ace/VolumePlan.h"

#include <algorithm>
#include <string>

#include "ace/Result.h"

namespace kuv::ace {

namespace {

// For each entry, the bytes that must follow the end of its packed data in the same volume: the
// headers of the entries without data after it, then the header of the next entry with data and
// its first byte (all of it, and what must follow it, when that entry has a single byte and so
// cannot be split).
std::vector<uint64_t> RequiredTails(std::span<const PlannedEntry> entries) {
    std::vector<uint64_t> tails(entries.size(), 0);
    uint64_t tail = 0;
    for (size_t i = entries.size(); i-- > 0;) {
        tails[i] = tail;
        const PlannedEntry& entry = entries[i];
        if (entry.packedBytes == 0)
            tail += entry.headerBytes;
        else if (entry.packedBytes == 1)
            tail = entry.headerBytes + 1 + tail;
        else
            tail = entry.headerBytes + 1;
    }
    return tails;
}

[[noreturn]] void TooSmall(uint64_t volumeSize) {
    Fail(ErrorCode::BadUsage, "volume size " + std::to_string(volumeSize) + " is too small for the headers");
}

} // namespace

VolumePlan PlanVolumes(std::span<const PlannedEntry> entries, uint64_t mainHeaderBytes, uint64_t volumeSize) {
    VolumePlan plan;
    if (volumeSize == 0) {
        for (size_t i = 0; i < entries.size(); ++i)
            plan.parts.push_back({i, 0, 0, entries[i].packedBytes, false, false});
        return plan;
    }
    const std::vector<uint64_t> tails = RequiredTails(entries);
    unsigned volume = 0;
    uint64_t used = mainHeaderBytes;
    for (size_t i = 0; i < entries.size(); ++i) {
        const PlannedEntry& entry = entries[i];
        uint64_t offset = 0;
        bool continued = false;
        for (;;) {
            const uint64_t remaining = entry.packedBytes - offset;
            if (used + entry.headerBytes + (remaining != 0 ? 1 : 0) > volumeSize) TooSmall(volumeSize);
            used += entry.headerBytes;
            const uint64_t room = volumeSize - used;
            if (remaining + tails[i] <= room) {
                plan.parts.push_back({i, volume, offset, remaining, continued, false});
                used += remaining;
                break;
            }
            // Cut here, leaving at least one byte for the next volume.
            if (remaining < 2) TooSmall(volumeSize);
            const uint64_t length = std::min(room, remaining - 1);
            plan.parts.push_back({i, volume, offset, length, continued, true});
            offset += length;
            continued = true;
            ++volume;
            used = mainHeaderBytes;
        }
    }
    plan.volumeCount = volume + 1;
    return plan;
}

uint64_t VolumeSizeForCount(std::span<const PlannedEntry> entries, uint64_t mainHeaderBytes, unsigned count) {
    if (count == 0) Fail(ErrorCode::BadUsage, "a set needs at least one volume");
    uint64_t total = mainHeaderBytes;
    uint64_t largestHeader = 0;
    for (const PlannedEntry& entry : entries) {
        total += entry.headerBytes + entry.packedBytes;
        largestHeader = std::max(largestHeader, entry.headerBytes);
    }
    auto volumesFor = [&](uint64_t size) -> uint64_t {
        try {
            return PlanVolumes(entries, mainHeaderBytes, size).volumeCount;
        } catch (const Failure&) {
            return UINT64_MAX;
        }
    };
    // The count falls as the size grows: find the smallest size that needs no more than `count`.
    uint64_t low = mainHeaderBytes + largestHeader + 1;
    uint64_t high = std::max(total, low);
    while (low < high) {
        const uint64_t middle = low + (high - low) / 2;
        if (volumesFor(middle) <= count)
            high = middle;
        else
            low = middle + 1;
    }
    if (volumesFor(low) != count)
        Fail(ErrorCode::BadUsage,
             "the entries cannot be spread over exactly " + std::to_string(count) + " volumes");
    return low;
}

} // namespace kuv::ace
