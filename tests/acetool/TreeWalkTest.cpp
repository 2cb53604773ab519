// acetool's walk of a directory tree, read back through the archive library.
#include "TreeWalk.h"
#include "ace/Archive.h"
#include "support/ArchiveMembers.h"
#include "support/ScratchDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace kuv::ace;
namespace fs = std::filesystem;

// Twelve nested levels each hold "a file.txt"; the expected names use backslash separators in
// archive order, each directory followed by its file and then the next directory.
TEST(TreeWalk, AddsDirectoriesFirstInSortedOrderWithAttributes) {
    ScratchDirectory source;
    fs::path deep = source.Path() / "tree";
    std::vector<std::string> expected{"tree"};
    std::string name = "tree";
    for (int level = 0; level < 12; ++level) {
        deep /= "level " + std::to_string(level);
        name += "\\level " + std::to_string(level);
        fs::create_directories(deep);
        std::ofstream(deep / "a file.txt") << "at level " << level;
        expected.push_back(name);
        expected.push_back(name + "\\a file.txt");
    }
    // Within a directory names are sorted, so "a file.txt" comes before "level N".
    fs::permissions(deep / "a file.txt", fs::perms::owner_write, fs::perm_options::remove);

    ScratchDirectory dir;
    const fs::path path = dir.Path() / "tree.ace";
    ArchiveWriter writer(path.string());
    ASSERT_TRUE(kuv::acetool::AddTree(writer, path, source.Path() / "tree", "tree").Ok());
    ASSERT_TRUE(writer.Finish().Ok());
    const auto members = kuv::ace::testing::ReadMembers(path);
    // The archive must contain exactly the 25 expected names: the root plus two for each of the
    // twelve levels.
    ASSERT_EQ(members.size(), expected.size());
    for (size_t i = 0; i < members.size(); ++i) {
        EXPECT_EQ(members[i].info.name, expected[i]);
        const bool isFile = expected[i].ends_with(".txt");
        // Attribute bit 0x20 must be set for files and 0x10 for directories, never both.
        EXPECT_EQ(members[i].info.attributes & 0x30u, isFile ? 0x20u : 0x10u) << expected[i];
    }
    // Only the deepest file lost owner write, so only it carries 0x01 on top of 0x20.
    EXPECT_EQ(members.back().info.attributes, 0x21u); // read-only
    EXPECT_EQ(std::string(members.back().content.begin(), members.back().content.end()), "at level 11");
}

TEST(TreeWalk, RefusesWhatIsNotADirectory) {
    ScratchDirectory dir;
    std::ofstream(dir.Path() / "plain") << "x";
    ArchiveWriter writer((dir.Path() / "out.ace").string());
    // A plain file and a missing path, the latter with an empty name, both give CannotOpen.
    EXPECT_EQ(kuv::acetool::AddTree(writer, dir.Path() / "out.ace", dir.Path() / "plain", "plain").code,
              ErrorCode::CannotOpen);
    EXPECT_EQ(kuv::acetool::AddTree(writer, dir.Path() / "out.ace", dir.Path() / "missing", "").code,
              ErrorCode::CannotOpen);
}
