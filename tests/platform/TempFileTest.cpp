/*
 * Checks that CreateTempFile makes an empty file named from the prefix, a hex suffix and .TMP,
 * open only to its owner on POSIX. It must not reuse or truncate a file already in the folder, and
 * it throws when the folder is missing.
 */
#include "platform/TempFile.h"

#include "support/ScratchDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <system_error>
#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

TEST(TempFile, CreatesEmptyPrivateFileNamedFromPrefix) {
    ScratchDirectory dir;
    std::string path = platform::CreateTempFile(dir.Slashed(), "ace");
    ASSERT_EQ(path.rfind(dir.Slashed(), 0), 0u) << path;
    std::string name = path.substr(dir.Slashed().size());
    // The name is the prefix, one to eight upper-case hex digits and .TMP, for example ace1F.TMP.
    EXPECT_TRUE(std::regex_match(name, std::regex("ace[0-9A-F]{1,8}\\.TMP"))) << name;
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);
#ifndef _WIN32
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
#endif
}

TEST(TempFile, EveryCallMakesAFreshFileBesideEarlierOnes) {
    ScratchDirectory dir;
    std::set<std::string> names;
    for (int i = 0; i < 64; ++i) {
        std::string path = platform::CreateTempFile(dir.Slashed(), i % 2 ? "bas" : "set");
        EXPECT_TRUE(names.insert(path).second) << "reused " << path;
        // Each file gets the 25 bytes of this text, so the size check below shows that no later
        // call reopened and truncated an earlier file.
        std::ofstream(path) << "content of an earlier run";
    }
    std::size_t onDisk = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        EXPECT_EQ(std::filesystem::file_size(entry.path()), 25u) << "an earlier file was truncated";
        ++onDisk;
    }
    EXPECT_EQ(onDisk, names.size());
}

TEST(TempFile, MissingDirectoryThrows) {
    ScratchDirectory dir;
    EXPECT_THROW(platform::CreateTempFile(dir.Slashed() + "absent/", "ace"), std::system_error);
}

} // namespace
