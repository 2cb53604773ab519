/*
 * Checks core::DeleteFileIgnoringCase in a scratch directory. A name that matches a file only up
 * to case deletes it. Where the file system allows two names that differ only by case, the exact
 * name wins. An absent name or directory returns false and leaves the other files alone.
 */
#include "support/SetupPackage.h"
#include "TempDirListing.h"
#include "core/TempFileDeletion.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

namespace {

TEST(TempFileDeletion, MatchesNamesWithoutRegardToCase) {
    ScratchDirectory dir;
    for (const char* name : {"KUV1.jpg", "Kuv2.JPG", "other.jpg"})
        WriteFileBytes(dir.Path() / name, {1});
    EXPECT_TRUE(core::DeleteFileIgnoringCase(dir.Slashed(), "kuv1.jpg"));
#ifndef _WIN32
    // Where two names may differ only by case (not on Windows), the exact name goes first.
    WriteFileBytes(dir.Path() / "kuv2.jpg", {1});
    EXPECT_TRUE(core::DeleteFileIgnoringCase(dir.Slashed(), "kuv2.jpg"));
    EXPECT_EQ(Listing(dir.Path()), (std::vector<std::string>{"Kuv2.JPG", "other.jpg"}));
#endif
    // In both builds this removes Kuv2.JPG, the last case variant left, so the repeat just after
    // it finds nothing.
    EXPECT_TRUE(core::DeleteFileIgnoringCase(dir.Slashed(), "kuv2.jpg"));
    EXPECT_FALSE(core::DeleteFileIgnoringCase(dir.Slashed(), "kuv2.jpg"));
    EXPECT_FALSE(core::DeleteFileIgnoringCase(dir.Slashed(), "kuv3.jpg"));
    EXPECT_FALSE(core::DeleteFileIgnoringCase(dir.Slashed() + "missing/", "other.jpg"));
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"other.jpg"});
}

} // namespace
