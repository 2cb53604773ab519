/*
 * Checks the POSIX temporary directory and the per-run TempFolder. SystemTempDirectory follows
 * TMPDIR with the /tmp/ fallback and the 260-character limit. TempFolder::Make creates a fresh
 * owner-only kuv- folder under it, and a move keeps that folder while Remove or destruction
 * deletes it with its contents, without following links. Make yields nothing when TMPDIR names a
 * folder that does not exist. TmpdirOverride brings back the test's own TMPDIR after each case.
 */
#include "platform/TempDirectory.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Sets or clears TMPDIR for one test and puts the old value back afterwards.
class TmpdirOverride {
public:
    explicit TmpdirOverride(const char* value) {
        // The old value is copied into a string, since setenv may replace the storage the getenv
        // pointer refers to.
        if (const char* old = std::getenv("TMPDIR")) saved_ = old;
        if (value != nullptr) ::setenv("TMPDIR", value, 1);
        else ::unsetenv("TMPDIR");
    }
    ~TmpdirOverride() {
        if (saved_) ::setenv("TMPDIR", saved_->c_str(), 1);
        else ::unsetenv("TMPDIR");
    }

private:
    std::optional<std::string> saved_;
};

struct Case {
    std::optional<std::string> tmpdir;
    std::optional<std::string> expected;
};

TEST(SystemTempDirectory, FollowsTmpdirAndEndsInSeparator) {
    const std::string fits259(259, 'a');
    const std::string fits260(260, 'b');
    const Case cases[] = {
        {std::nullopt, "/tmp/"},
        {"", "/tmp/"},
        {"/var/scratch", "/var/scratch/"},
        {"/var/scratch/", "/var/scratch/"},
        {"/" + fits259.substr(1), "/" + fits259.substr(1) + "/"},  // 259 + separator = 260
        {"/" + fits260.substr(1), std::nullopt},                     // 260 + separator = 261
        {"/" + fits260.substr(2) + "/", "/" + fits260.substr(2) + "/"}, // exactly 260 with separator
        {"/" + std::string(300, 'c'), std::nullopt},
    };
    for (const Case& c : cases) {
        TmpdirOverride override(c.tmpdir ? c.tmpdir->c_str() : nullptr);
        EXPECT_EQ(platform::SystemTempDirectory(), c.expected) << "TMPDIR=" << c.tmpdir.value_or("(unset)");
    }
}


TEST(TempFolder, IsAPrivateFolderOfTheRunsOwnRemovedOnceWithWhatItHolds) {
    // mkdtemp fills in the XXXXXX in place and creates the folder, so the shared parent belongs to
    // this run alone.
    char pattern[] = "/tmp/kuv-shared-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string shared = pattern;
    {
        TmpdirOverride override(shared.c_str());
        std::optional<platform::TempFolder> made = platform::TempFolder::Make();
        ASSERT_TRUE(made.has_value());
        const std::string own = made->Path();
        EXPECT_TRUE(own.starts_with(shared + "/kuv-")) << own;
        EXPECT_TRUE(own.ends_with("/")) << own;
        // owner_all is 0700: only the owner may read, write or enter the folder.
        EXPECT_EQ(std::filesystem::status(own).permissions(), std::filesystem::perms::owner_all);
        std::optional<platform::TempFolder> second = platform::TempFolder::Make();
        ASSERT_TRUE(second.has_value());
        EXPECT_NE(second->Path(), own) << "each Make is a folder of its own";

        // Moved on, the folder stays; removed, it goes with what it holds, links not followed.
        platform::TempFolder owner = std::move(*made);
        // Resetting the moved-from optional runs its destructor; the folder surviving shows the
        // move left that object nothing to delete.
        made.reset();
        EXPECT_TRUE(std::filesystem::is_directory(own));
        std::ofstream(own + "kuv.ini") << "left";
        // The link points outward to a file in the shared parent, which must outlive Remove.
        std::filesystem::create_symlink(shared + "/victim", own + "link");
        std::ofstream(shared + "/victim") << "kept";
        owner.Remove();
        EXPECT_TRUE(owner.Removed());
        EXPECT_FALSE(std::filesystem::exists(own));
        EXPECT_TRUE(std::filesystem::exists(shared + "/victim")) << "links are removed, not followed";
        // Remove is called again on a folder already gone, and the test expects it to return
        // quietly.
        owner.Remove();

        const std::string secondPath = second->Path();
        second.reset();
        EXPECT_FALSE(std::filesystem::exists(secondPath)) << "removed when its owner lets it go";
    }
    {
        TmpdirOverride override((shared + "/absent").c_str());
        EXPECT_FALSE(platform::TempFolder::Make().has_value());
    }
    // Clears the shared parent, including the victim file left in it.
    std::filesystem::remove_all(shared);
}

} // namespace
