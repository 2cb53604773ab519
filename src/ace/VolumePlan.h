#pragma once
// Lays out the entries of an archive over volumes of a fixed size. Every volume starts with a
// main header; headers are never split; a volume ends only inside the packed data of an entry
// (readers move to the next volume only after a part marked "continues"), so when what follows
// an entry would not fit, that entry is cut earlier and continues in the next volume.
#include <cstdint>
#include <span>
#include <vector>

namespace kuv::ace {

struct PlannedEntry {
    uint64_t headerBytes; // the whole file header block, the same for every part
    uint64_t packedBytes;
};

struct PlannedPart {
    size_t entry;
    unsigned volume;
    uint64_t offset; // into the entry's packed data
    uint64_t length;
    bool continued; // begun in the previous volume
    bool continues; // goes on in the next volume
};

struct VolumePlan {
    std::vector<PlannedPart> parts; // in writing order
    unsigned volumeCount = 1;
};

// `volumeSize` 0 puts everything into one volume. Throws Failure(BadUsage) when the size is too
// small for the headers that must share a volume.
VolumePlan PlanVolumes(std::span<const PlannedEntry> entries, uint64_t mainHeaderBytes, uint64_t volumeSize);

// The smallest volume size that lays the entries out over `count` volumes; throws
// Failure(BadUsage) when no size gives exactly that many.
uint64_t VolumeSizeForCount(std::span<const PlannedEntry> entries, uint64_t mainHeaderBytes, unsigned count);

} // namespace kuv::ace
