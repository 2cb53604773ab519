#include "platform/ExecutablePath.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

TEST(ExecutablePath, NamesThisTestProgram) {
    std::string path = platform::ExecutablePath();
    EXPECT_EQ(std::filesystem::path(path).filename(), "platform_tests");
    EXPECT_TRUE(std::filesystem::equivalent(path, "/proc/self/exe"));
    std::string directory = platform::ExecutableDirectory();
    ASSERT_FALSE(directory.empty());
    EXPECT_EQ(directory.back(), '/');
    EXPECT_EQ(directory + "platform_tests", path);
}

} // namespace
