// The installer's windows in a program whose engine does not load: one box, and once the slide
// windows exist (they read their pictures from the run's temporary folder) no kuv-* folder is left.
#include "ui/InstallerFixture.h"

#include <filesystem>

namespace ui::testing {
namespace {

TEST_F(InstallerTest, WithoutAnEngineNoTemporaryFolderOutlivesTheStartUp) {
    StartInstaller();
    ASSERT_EQ(Dialogs->Shown.size(), 1u);
    EXPECT_EQ(Dialogs->Shown[0].Text, "Cannot Load Extracting Engine");
    EXPECT_EQ(RunTempDir(), "");
    EXPECT_EQ(Slide1->Picture()->Picture().Graphic(), nullptr);
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(TempRoot)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{}) << "the slides made a folder of their own";
}

} // namespace
} // namespace ui::testing
