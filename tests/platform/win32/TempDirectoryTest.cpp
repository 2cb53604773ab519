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
    explicit TmpOverride(const std::string& value) {
        wchar_t old[32768];
        const DWORD length = ::GetEnvironmentVariableW(L"TMP", old, 32768);
        if (length > 0 && length < 32768) saved_ = std::wstring(old, length);
        ::SetEnvironmentVariableW(L"TMP", platform::Widen(value).c_str());
    }
    ~TmpOverride() { ::SetEnvironmentVariableW(L"TMP", saved_ ? saved_->c_str() : nullptr); }

private:
    std::optional<std::wstring> saved_;
};

TEST(SystemTempDirectory, IsTheUsersTempFolderEndingInSeparator) {
    ScratchDirectory shared;
    const std::string folder = shared.Path().string();
    for (const std::string& tmp : {folder, folder + "\\"}) {
        TmpOverride override(tmp);
        EXPECT_EQ(platform::SystemTempDirectory(), folder + "\\") << "TMP=" << tmp;
    }
}

TEST(TempDirectory, IsThisRunsOwnFolderUntilRemoved) {
    ScratchDirectory shared;
    const std::string folder = shared.Path().string();
    TmpOverride override(folder);
    const std::optional<std::string> own = platform::TempDirectory();
    ASSERT_TRUE(own.has_value());
    EXPECT_TRUE(own->starts_with(folder + "\\kuv-")) << *own;
    EXPECT_TRUE(own->ends_with("\\")) << *own;
    EXPECT_TRUE(std::filesystem::is_directory(*own));
    EXPECT_EQ(platform::TempDirectory(), own) << "the same folder for every caller";

    // What is left inside goes with it, read-only files too; what a link leads to stays.
    std::ofstream(*own + "kuv.ini") << "left";
    std::ofstream(*own + "locked.TMP") << "read-only";
    ::SetFileAttributesW(platform::Widen(*own + "locked.TMP").c_str(), FILE_ATTRIBUTE_READONLY);
    std::filesystem::create_directory(folder + "\\outside");
    std::ofstream(folder + "\\outside\\victim") << "kept";
    std::error_code linkError;
    std::filesystem::create_directory_symlink(folder + "\\outside", *own + "link", linkError);
    platform::RemoveTempDirectory();
    EXPECT_FALSE(std::filesystem::exists(*own));
    EXPECT_TRUE(std::filesystem::exists(folder + "\\outside\\victim")) << "links are removed, not followed";

    const std::optional<std::string> next = platform::TempDirectory();
    ASSERT_TRUE(next.has_value());
    EXPECT_NE(next, own);
    EXPECT_TRUE(std::filesystem::is_directory(*next));
    platform::RemoveTempDirectory();
}

TEST(TempDirectory, IsAbsentWhenTheTempFolderIsMissing) {
    ScratchDirectory shared;
    TmpOverride override(shared.Path().string() + "\\absent");
    EXPECT_EQ(platform::TempDirectory(), std::nullopt);
}

} // namespace
