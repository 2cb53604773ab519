/*
 * Parameterised tests of IniFile reading the three installer keys, with "ERROR" as the default for
 * a missing key. The cases cover CR, LF and CRLF line ends, blanks around names and values, names
 * matched without regard to case, keys outside their section, the first occurrence winning, an
 * empty value versus a missing one, and malformed lines. Separate tests check the 2047-character
 * value limit and a file that doesn't exist.
 */
#include "core/IniFile.h"

#include <gtest/gtest.h>

namespace {

// name becomes the test name suffix through the lambda, so it must be a valid identifier.
struct Case {
    const char* name;
    std::string text;
    std::string archive, directory, zips;
};

const std::string Section = "KUV_INSTALLER";

class IniFileCases : public testing::TestWithParam<Case> {};

TEST_P(IniFileCases, ReadsTheThreeValues) {
    const Case& c = GetParam();
    core::IniFile file(c.text);
    EXPECT_EQ(file.ReadString(Section, "Archive_FileName", "ERROR"), c.archive);
    EXPECT_EQ(file.ReadString(Section, "Install_Directory", "ERROR"), c.directory);
    EXPECT_EQ(file.ReadString(Section, "Number_Of_Zips", "ERROR"), c.zips);
}

// In FirstOccurrenceWins, the Archive_FileName under the repeated section header is not found. In
// EmptyValueIsNotMissing, a value of blanks trims to "", which is different from the default.
INSTANTIATE_TEST_SUITE_P(
    Configurations, IniFileCases,
    testing::Values(
        Case{"StoredOrderCrLfNoFinalLineEnd",
             "[KUV_INSTALLER]\r\nInstall_Directory=Default\r\nArchive_FileName=kv.ace\r\nNumber_Of_Zips=44", "kv.ace",
             "Default", "44"},
        Case{"BlanksAroundValuesAndNames", "[KUV_INSTALLER]\nNumber_Of_Zips = 44 \n\tArchive_FileName=\t a b.ace\t\n",
             "a b.ace", "ERROR", "44"},
        Case{"NamesMatchWithoutRegardToCase", "[kuv_installer]\rARCHIVE_FILENAME=x.ace\rinstall_directory=Y\r", "x.ace",
             "Y", "ERROR"},
        Case{"MissingSection", "[OTHER]\r\nArchive_FileName=kv.ace\r\nInstall_Directory=Default\r\nNumber_Of_Zips=44",
             "ERROR", "ERROR", "ERROR"},
        Case{"KeysOutsideTheirSection",
             "Archive_FileName=early.ace\r\n[KUV_INSTALLER]\r\nNumber_Of_Zips=3\r\n[NEXT]\r\nInstall_Directory=Late",
             "ERROR", "ERROR", "3"},
        Case{"FirstOccurrenceWins", "[KUV_INSTALLER]\nNumber_Of_Zips=1\nNumber_Of_Zips=2\n[KUV_INSTALLER]\nArchive_FileName=z",
             "ERROR", "ERROR", "1"},
        Case{"EmptyValueIsNotMissing", "[KUV_INSTALLER]\nInstall_Directory=\nArchive_FileName=   ", "", "", "ERROR"},
        Case{"EmptyFile", "", "ERROR", "ERROR", "ERROR"},
        Case{"UnclosedSectionAndLinesWithoutEquals", "[KUV_INSTALLER\nArchive_FileName\n=44\n", "ERROR", "ERROR",
             "ERROR"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// A 3000-character value is cut to 2047 characters, and a value of exactly 2047 is kept whole.
TEST(IniFile, ValuesAreCutAt2047Characters) {
    std::string longValue(3000, 'v');
    core::IniFile file("[S]\r\nk=" + longValue + "\r\nj=" + std::string(2047, 'w') + "\r\n");
    EXPECT_EQ(file.ReadString("S", "k", "ERROR"), std::string(2047, 'v'));
    EXPECT_EQ(file.ReadString("S", "j", "ERROR"), std::string(2047, 'w'));
}

// Loading a missing file doesn't throw; every read then gives the default.
TEST(IniFile, MissingFileGivesTheDefault) {
    auto file = core::IniFile::Load("/nonexistent/kuv.ini");
    EXPECT_EQ(file.ReadString(Section, "Number_Of_Zips", "ERROR"), "ERROR");
}

} // namespace
