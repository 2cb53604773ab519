// The names of the volumes of a set.
#include "ace/VolumeNames.h"

#include <gtest/gtest.h>

using namespace kuv::ace;

namespace {

TEST(VolumeNames, FollowTheNumberingPastTheHundredthVolume) {
    // Each case gives the current volume, the first volume and the candidate next names in order.
    // After c99 the numbering goes on to 100 with no second case, .999 has no successor, and a dot
    // in a directory is not taken as the extension.
    const struct {
        std::string current, first;
        std::vector<std::string> next;
    } cases[] = {
        {"dir/set.ace", "dir/set.ace", {"dir/set.c00", "dir/set.C00"}},
        {"SET.ACE", "SET.ACE", {"SET.C00", "SET.c00"}},
        {"set.c00", "set.ace", {"set.c01", "set.C01"}},
        {"SET.C41", "SET.ACE", {"SET.C42", "SET.c42"}},
        {"set.c98", "set.ace", {"set.c99", "set.C99"}},
        {"set.c99", "set.ace", {"set.100"}},
        {"set.100", "set.ace", {"set.101"}},
        {"set.998", "set.ace", {"set.999"}},
        {"set.999", "set.ace", {}},
        {"setup.exe", "setup.exe", {"setup.c00", "setup.C00"}},
        {"dir.v2/set", "dir.v2/set", {"dir.v2/set.c00", "dir.v2/set.C00"}},
    };
    for (const auto& testCase : cases)
        EXPECT_EQ(NextVolumeNames(testCase.current, testCase.first), testCase.next) << testCase.current;
}

} // namespace
