// Entry names resolved into the destination.
#include "ace-extract/EntryPath.h"

#include <gtest/gtest.h>

using namespace kuv::ace;

namespace {

TEST(EntryPath, ResolvesNamesWithinTheDestination) {
    const struct {
        std::string name;
        std::string resolved;
    } cases[] = {
        {"dir\\sub\\file.txt", "dir/sub/file.txt"},
        {"dir/sub/file.txt", "dir/sub/file.txt"},
        {"C:\\x", "x"},
        {"c:x", "x"},
        {"\\\\server\\share\\x", "server/share/x"},
        {"/etc/x", "etc/x"},
        {".\\a\\.\\b", "a/b"},
        {"a\\..\\b", "b"},
        {"a\\b\\..\\..\\c", "c"},
        {std::string("name\0hidden", 11), "name"},
        {"\\", ""},
    };
    for (const auto& testCase : cases) {
        std::vector<std::string> components;
        const Result result = ResolveEntryPath(testCase.name, components);
        EXPECT_TRUE(result.Ok()) << testCase.name;
        EXPECT_EQ(JoinPath(components), testCase.resolved) << testCase.name;
    }
}

TEST(EntryPath, RefusesNamesThatClimbOutOfTheDestination) {
    for (std::string name : {"..\\..\\x", "../x", "a\\..\\..\\x", "C:\\..\\x", "/../etc/passwd"}) {
        std::vector<std::string> components;
        const Result result = ResolveEntryPath(name, components);
        EXPECT_EQ(result.code, ErrorCode::UnsafePath) << name;
        EXPECT_NE(result.message.find("outside the destination"), std::string::npos);
    }
}

} // namespace
