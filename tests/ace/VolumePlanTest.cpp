// The layout of entries over volumes: sizes respected, volumes end only inside packed data.
#include "ace/VolumePlan.h"
#include "ace/Result.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

using namespace kuv::ace;

namespace {

constexpr uint64_t MainHeader = 31;

// Checks every rule a reader depends on and returns the bytes of each volume.
std::vector<uint64_t> CheckPlan(const std::vector<PlannedEntry>& entries, uint64_t volumeSize,
                                const VolumePlan& plan) {
    std::vector<uint64_t> volumeBytes(plan.volumeCount, MainHeader);
    std::vector<uint64_t> covered(entries.size(), 0);
    size_t previousEntry = 0;
    for (size_t p = 0; p < plan.parts.size(); ++p) {
        const PlannedPart& part = plan.parts[p];
        EXPECT_GE(part.entry, previousEntry);
        previousEntry = part.entry;
        EXPECT_EQ(part.offset, covered[part.entry]); // parts follow each other without gaps
        covered[part.entry] += part.length;
        EXPECT_EQ(part.continued, part.offset != 0);
        if (entries[part.entry].packedBytes != 0) {
            EXPECT_GE(part.length, 1u); // no empty parts
        }
        volumeBytes[part.volume] += entries[part.entry].headerBytes + part.length;
        const bool lastInVolume = p + 1 == plan.parts.size() || plan.parts[p + 1].volume != part.volume;
        const bool lastVolume = part.volume + 1 == plan.volumeCount;
        // A reader goes on to the next volume only after a part that continues.
        EXPECT_EQ(part.continues, lastInVolume && !lastVolume) << "part " << p;
        if (part.continues) {
            EXPECT_EQ(plan.parts[p + 1].entry, part.entry);
            EXPECT_EQ(plan.parts[p + 1].volume, part.volume + 1);
        }
    }
    for (size_t i = 0; i < entries.size(); ++i) EXPECT_EQ(covered[i], entries[i].packedBytes) << i;
    for (uint64_t bytes : volumeBytes) EXPECT_LE(bytes, volumeSize);
    return volumeBytes;
}

TEST(VolumePlan, KeepsEveryRuleOnRandomLayouts) {
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        std::vector<PlannedEntry> entries(1 + random() % 12);
        for (auto& entry : entries) {
            const unsigned kind = random() % 4;
            entry = {40 + random() % 30, kind == 0 ? 0 : kind == 1 ? 1 : random() % 3000};
        }
        entries[random() % entries.size()].packedBytes = 2 + random() % 5000; // at least one to split
        const uint64_t volumeSize = 150 + random() % 2000;
        VolumePlan plan;
        try {
            plan = PlanVolumes(entries, MainHeader, volumeSize);
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.Code(), ErrorCode::BadUsage);
            continue;
        }
        SCOPED_TRACE(round);
        CheckPlan(entries, volumeSize, plan);
    }
}

TEST(VolumePlan, CutsEarlierSoThatTrailingDirectoriesFit) {
    const std::vector<PlannedEntry> entries{{40, 100}, {40, 0}, {40, 0}};
    const VolumePlan plan = PlanVolumes(entries, MainHeader, 200);
    ASSERT_EQ(plan.volumeCount, 2u);
    const auto bytes = CheckPlan(entries, 200, plan);
    EXPECT_EQ(plan.parts[0].length, 99u); // not the 100 that would fit without the directories
    EXPECT_EQ(bytes[1], MainHeader + 40 + 1 + 40 + 40);
}

TEST(VolumePlan, RefusesVolumesThatCannotHoldTheHeaders) {
    const std::vector<PlannedEntry> directoriesFirst{{40, 0}, {40, 0}, {40, 0}, {40, 500}};
    EXPECT_THROW(PlanVolumes(directoriesFirst, MainHeader, 150), Failure);
    EXPECT_NO_THROW(PlanVolumes(directoriesFirst, MainHeader, 200));
}

TEST(VolumePlan, FindsTheSizeForACountOfVolumes) {
    const std::vector<PlannedEntry> entries{{45, 0}, {50, 40000}, {50, 1}, {60, 20000}, {45, 0}};
    for (unsigned count : {2u, 7u, 44u, 130u}) {
        const uint64_t size = VolumeSizeForCount(entries, MainHeader, count);
        const VolumePlan plan = PlanVolumes(entries, MainHeader, size);
        EXPECT_EQ(plan.volumeCount, count);
        const auto bytes = CheckPlan(entries, size, plan);
        EXPECT_EQ(bytes.front(), size); // the smallest size fills the first volume exactly
    }
    EXPECT_THROW(VolumeSizeForCount(entries, MainHeader, 70000), Failure); // more volumes than bytes
}

} // namespace
