// ace_check_blocked ARCHIVE... : runs the structural check of blocked entries over archives (first
// volumes) and prints what it found; exit status 1 when any archive breaks a rule.
#include "support/BlockedStreamCheck.h"

#include <cstdio>

int main(int argc, char** argv) {
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        const kuv::ace::testing::BlockedArchiveReport report =
            kuv::ace::testing::CheckBlockedArchive(argv[i]);
        for (const std::string& fault : report.faults) std::printf("%s: %s\n", argv[i], fault.c_str());
        std::printf("%s: %zu blocked entries, %zu DELTA blocks, %zu faults\n", argv[i], report.blockedEntries,
                    report.deltaBlocks, report.faults.size());
        if (!report.faults.empty()) status = 1;
    }
    return argc < 2 ? 2 : status;
}
