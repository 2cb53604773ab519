// Entry names resolved into the destination.
#include "ace-extract/EntryPath.h"

#include <gtest/gtest.h>

using namespace kuv::ace;

namespace {

TEST(EntryPath, ResolvesNamesWithinTheDestination) {
    // Each name with the path it resolves to: separators become slashes, drive prefixes and
    // leading separators drop, dot steps vanish, a dot-dot removes the step before it, and an
    // embedded NUL ends the name.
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

// A dot-dot that would go above the destination fails with UnsafePath, even after a drive prefix
// or a root separator has been dropped.
TEST(EntryPath, RefusesNamesThatClimbOutOfTheDestination) {
    for (std::string name : {"..\\..\\x", "../x", "a\\..\\..\\x", "C:\\..\\x", "/../etc/passwd"}) {
        std::vector<std::string> components;
        const Result result = ResolveEntryPath(name, components);
        EXPECT_EQ(result.code, ErrorCode::UnsafePath) << name;
        EXPECT_NE(result.message.find("outside the destination"), std::string::npos);
    }
}

// Checked on every system; only Windows extraction refuses the names that fail it.
TEST(EntryPath, TellsPlainWindowsNames) {
    // Device names count only as the whole name or the part before the first dot, in any letter
    // case and with trailing spaces; COM1 and lpt9 are refused, while COM, COMA and LPT10 pass.
    for (std::string_view name : {"file.txt", "a b", ".profile", "CONFIG.SYS", "COM", "COMA", "LPT10", "nul_x", "x.con"})
        EXPECT_TRUE(IsPlainWindowsName(name)) << name;
    for (std::string_view name : {"a:b", "file.txt:stream", "a<b", "a>b", "a\"b", "a|b", "a?", "a*", "tab\tname",
                                  "...", ". .", "trailing.", "trailing ", "CON", "con", "nul.txt", "Aux.tar.gz",
                                  "PRN ", "COM1", "lpt9.log", "NUL .txt"})
        EXPECT_FALSE(IsPlainWindowsName(name)) << name;
}

// The Windows rule applies only when asked for, and the message names the failing component rather
// than the whole path.
TEST(EntryPath, RefusesUnderTheWindowsRuleWhatWindowsWouldReadOtherwise) {
    std::vector<std::string> components;
    Result result = ResolveEntryPath("docs\\readme.txt:hidden", components, NameRule::PlainWindowsName);
    EXPECT_EQ(result.code, ErrorCode::UnsafePath);
    EXPECT_NE(result.message.find("readme.txt:hidden is not a plain Windows name"), std::string::npos) << result.message;

    // With NameRule::Any the same name resolves unchanged apart from the separator.
    result = ResolveEntryPath("docs\\readme.txt:hidden", components, NameRule::Any);
    EXPECT_TRUE(result.Ok()) << "a colon is an ordinary character elsewhere";
    EXPECT_EQ(JoinPath(components), "docs/readme.txt:hidden");
}

} // namespace
