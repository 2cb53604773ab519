// The committed assets are what make-assets draws: running it again gives the same bytes.

#include "assets/AssetReader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Runs make-assets into a fresh folder named after the process id, so parallel runs do not
// collide. Each regular file it writes must equal the committed resource at the same relative
// path. Requiring at least 15 compared files keeps an empty or failed output from passing. The
// folder is cleared before the run and after it.
TEST(MakeAssets, ReproducesTheCommittedFilesByteForByte) {
    const fs::path out = fs::path(KUV_BINARY_DIR) / ("assets-reproduction-" + std::to_string(getpid()));
    fs::remove_all(out);
    const std::string command = std::string("\"") + KUV_MAKE_ASSETS + "\" \"" + out.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    int compared = 0;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), out).string();
        EXPECT_EQ(assets::ReadWholeFile(entry.path().string()), assets::ReadResource(relative))
            << relative << " differs";
        ++compared;
    }
    EXPECT_GE(compared, 15);
    fs::remove_all(out);
}

} // namespace
