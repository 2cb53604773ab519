// The temporary folder on Windows: the user's own (GetTempPathW, which reads TMP first), with a
// folder of this run's own inside it.
#include "platform/TempDirectory.h"

#include "platform/win32/WideText.h"
#include "platform/win32/WindowsApi.h"
#include "support/ScratchDirectory.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

// Sets TMP for one test and puts the old value back afterwards.
class TmpOverride {
public:
    // A buffer of 32768 wide characters holds the longest environment value Windows allows. A
    // result of 0 means TMP was unset or empty, and a result of 32768 or more means the value did
    // not fit, so in both cases nothing is saved.
    explicit TmpOverride(const std::string& value) {
        wchar_t old[32768];
        const DWORD length = ::GetEnvironmentVariableW(L"TMP", old, 32768);
        if (length > 0 && length < 32768) saved_ = std::wstring(old, length);
        ::SetEnvironmentVariableW(L"TMP", platform::Widen(value).c_str());
    }
    // A null value makes SetEnvironmentVariableW delete TMP, which restores a variable that was
    // unset before.
    ~TmpOverride() { ::SetEnvironmentVariableW(L"TMP", saved_ ? saved_->c_str() : nullptr); }

private:
    std::optional<std::wstring> saved_;
};

TEST(SystemTempDirectory, IsTheUsersTempFolderEndingInSeparator) {
    ScratchDirectory shared;
    const std::string folder = shared.Path().string();
    // With or without a trailing backslash in TMP, the result is the folder with exactly one
    // backslash added.
    for (const std::string& tmp : {folder, folder + "\\"}) {
        TmpOverride override(tmp);
        EXPECT_EQ(platform::SystemTempDirectory(), folder + "\\") << "TMP=" << tmp;
    }
}

TEST(TempFolder, IsAFreshFolderOfTheRunsOwnRemovedOnceWithWhatItHolds) {
    ScratchDirectory shared;
    const std::string folder = shared.Path().string();
    TmpOverride override(folder);
    std::optional<platform::TempFolder> made = platform::TempFolder::Make();
    ASSERT_TRUE(made.has_value());
    const std::string own = made->Path();
    EXPECT_TRUE(own.starts_with(folder + "\\kuv-")) << own;
    EXPECT_TRUE(own.ends_with("\\")) << own;
    EXPECT_TRUE(std::filesystem::is_directory(own));
    std::optional<platform::TempFolder> second = platform::TempFolder::Make();
    ASSERT_TRUE(second.has_value());
    EXPECT_NE(second->Path(), own) << "each Make is a folder of its own";

    // Moved on, the folder stays; what is left inside goes with it, read-only files too; what a
    // link leads to stays.
    platform::TempFolder owner = std::move(*made);
    made.reset();
    EXPECT_TRUE(std::filesystem::is_directory(own));
    std::ofstream(own + "kuv.ini") << "left";
    std::ofstream(own + "locked.TMP") << "read-only";
    ::SetFileAttributesW(platform::Widen(own + "locked.TMP").c_str(), FILE_ATTRIBUTE_READONLY);
    std::filesystem::create_directory(folder + "\\outside");
    std::ofstream(folder + "\\outside\\victim") << "kept";
    std::error_code linkError;
    // Creating a directory link can need extra rights on Windows, so the error is captured instead
    // of thrown; the later checks still hold if no link was made.
    std::filesystem::create_directory_symlink(folder + "\\outside", own + "link", linkError);
    owner.Remove();
    EXPECT_TRUE(owner.Removed());
    EXPECT_FALSE(std::filesystem::exists(own));
    EXPECT_TRUE(std::filesystem::exists(folder + "\\outside\\victim")) << "links are removed, not followed";
    const std::string secondPath = second->Path();
    second.reset();
    EXPECT_FALSE(std::filesystem::exists(secondPath)) << "removed when its owner lets it go";
}

TEST(TempFolder, IsAbsentWhenTheTempFolderIsMissing) {
    ScratchDirectory shared;
    // A TMP naming a missing folder makes Make return nothing instead of creating that folder.
    TmpOverride override(shared.Path().string() + "\\absent");
    EXPECT_FALSE(platform::TempFolder::Make().has_value());
}

} // namespace
