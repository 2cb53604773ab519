/*
 * Checks that the platform layer reports the running test binary's own path, and that the reported
 * directory ends in the separator and, joined with the binary's name, gives that same path back.
 */
#include "platform/ExecutablePath.h"

#include "platform/Files.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(ExecutablePath, NamesThisTestProgram) {
    std::string path = platform::ExecutablePath();
#ifdef _WIN32
    const std::string name = "platform_tests.exe";
#else
    const std::string name = "platform_tests";
    EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe"));
#endif
    EXPECT_EQ(std::filesystem::path(path).filename(), name);
    EXPECT_TRUE(std::filesystem::is_regular_file(path));
    std::string directory = platform::ExecutableDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), platform::PathSeparator);
    EXPECT_EQ(directory + name, path);
}

} // namespace
