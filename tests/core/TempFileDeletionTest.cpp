#include "support/SetupPackage.h"
#include "TempDirListing.h"
#include "core/TempFileDeletion.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

namespace {

#ifdef _WIN32
// Windows' own names ignore case, so two names that differ only by case cannot both exist.
TEST(TempFileDeletion, MatchesNamesWithoutRegardToCase) {
    ScratchDirectory dir;
    for (const char* name : {"KUV1.jpg", "Kuv2.JPG", "other.jpg"})
        WriteFileBytes(dir.Path() / name, {1});
    EXPECT_TRUE(core::DeleteFileIgnoringCase(dir.Slashed(), "kuv1.jpg"));
    EXPECT_TRUE(core::DeleteFileIgnoringCase(dir.Slashed(), "kuv2.jpg"));
    EXPECT_FALSE(core::DeleteFileIgnoringCase(dir.Slashed(), "kuv2.jpg"));
    EXPECT_FALSE(core::DeleteFileIgnoringCase(dir.Slashed(), "kuv3.jpg"));
    EXPECT_FALSE(core::DeleteFileIgnoringCase(dir.Slashed() + "missing/", "other.jpg"));
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"other.jpg"});
}
#else
TEST(TempFileDeletion, MatchesNamesWithoutRegardToCaseExactNameFirst) {
    ScratchDirectory dir;
    for (const char* name : {"KUV1.jpg", "kuv2.jpg", "Kuv2.JPG", "other.jpg"})
        WriteFileBytes(dir.Path() / name, {1});
    EXPECT_TRUE(core::DeleteFileIgnoringCase(dir.Slashed(), "kuv1.jpg"));
    EXPECT_TRUE(core::DeleteFileIgnoringCase(dir.Slashed(), "kuv2.jpg"));
    EXPECT_EQ(Listing(dir.Path()), (std::vector<std::string>{"Kuv2.JPG", "other.jpg"}));
    EXPECT_TRUE(core::DeleteFileIgnoringCase(dir.Slashed(), "kuv2.jpg"));
    EXPECT_FALSE(core::DeleteFileIgnoringCase(dir.Slashed(), "kuv2.jpg"));
    EXPECT_FALSE(core::DeleteFileIgnoringCase(dir.Slashed(), "kuv3.jpg"));
    EXPECT_FALSE(core::DeleteFileIgnoringCase(dir.Slashed() + "missing/", "other.jpg"));
    EXPECT_EQ(Listing(dir.Path()), std::vector<std::string>{"other.jpg"});
}
#endif

} // namespace
