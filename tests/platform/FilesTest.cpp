/*
 * Exercises the platform file helpers in a scratch directory: directory tests and one-level
 * creation, whole-file writes that replace earlier content, and deletes that report whether
 * anything was there.
 */
#include "platform/Files.h"

#include "support/ScratchDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace {

std::string Contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(Files, DirectoryTestAndCreation) {
    ScratchDirectory dir;
    std::string made = dir.Slashed() + "Games";
    EXPECT_FALSE(platform::DirectoryExists(made));
    EXPECT_TRUE(platform::CreateDirectory(made));
    EXPECT_TRUE(platform::DirectoryExists(made));
    EXPECT_TRUE(platform::DirectoryExists(made + "/"));
    EXPECT_FALSE(platform::CreateDirectory(made)) << "already exists";
    EXPECT_FALSE(platform::CreateDirectory(dir.Slashed() + "missing/parent")) << "makes one level only";

    std::string file = dir.Slashed() + "plain";
    std::ofstream(file) << "x";
    EXPECT_FALSE(platform::DirectoryExists(file));
}

TEST(Files, WriteReplacesContentAndDeleteRemoves) {
    ScratchDirectory dir;
    std::string file = dir.Slashed() + "data.TMP";
    std::ofstream(file) << "a much longer earlier content";
    // The embedded NUL and the byte after it check that every byte is written, not just up to the
    // first zero, and that the longer earlier content is cut away.
    const char bytes[] = {'n', 'e', 'w', '\0', 'x'};
    platform::WriteWholeFile(file, std::as_bytes(std::span(bytes)));
    EXPECT_EQ(Contents(file), std::string(bytes, sizeof bytes));

    EXPECT_TRUE(platform::DeleteFile(file));
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(platform::DeleteFile(file)) << "already gone";
    // A missing parent folder makes the write throw rather than create the folders on the way.
    EXPECT_THROW(platform::WriteWholeFile(dir.Slashed() + "no/such/dir", {}), std::system_error);
}

} // namespace
