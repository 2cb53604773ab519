// This program carries a damaged engine resource: the start-up must stop at the engine.
#include "TestWindow.h"
#include "TempDirListing.h"
#include "core/InstallSession.h"
#include "support/Environment.h"
#include "support/ScratchDirectory.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

TEST(DamagedEngine, OneBoxNoPackageNoMusicNothingLeftBehind) {
    ScratchDirectory tempDir;
    SetEnvironment(TempFolderVariable, tempDir.Path().string().c_str());
    TestWindow window;
    core::InstallSession core(window, core::PackageSource{"/nonexistent", {"0000000", "0000001"}});
    core.RunStartUp();
    ASSERT_EQ(window.Texts(), std::vector<std::string>{"Cannot Load Extracting Engine"});
    EXPECT_EQ(window.messages[0].caption, "Error");
    EXPECT_EQ(window.messages[0].icon, core::MessageIcon::Error);
    EXPECT_EQ(window.terminations, 1);
    EXPECT_EQ(window.chooseDirSets, 0);
    EXPECT_FALSE(core.EngineLoaded());
    EXPECT_FALSE(core.MusicLoaded());
    EXPECT_EQ(core.PackageTempFile(), "");
    EXPECT_EQ(Listing(tempDir.Path()), std::vector<std::string>{});

    // Should the window still take a click on Install, it says the same rather than call nothing.
    core.Install(window.chooseDir);
    EXPECT_EQ(window.Texts().size(), 2u);
    EXPECT_EQ(window.returnsToStart, 1);
    UnsetEnvironment(TempFolderVariable);
}

} // namespace
