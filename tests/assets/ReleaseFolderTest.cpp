// The demo release's configuration file, laid out like the reference release's.

#include "assets/AssetReader.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

namespace {

// Lines end in CR LF and the last line has no end. The four expected lines add up to 15 + 25 + 23
// + 17 = 80 bytes, and three CR LF pairs make 86.
TEST(ReleaseConfigAsset, HasTheReferenceLayout) {
    const std::vector<uint8_t> bytes = assets::ReadResource("release/kuv.ini");
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.size(), 86u);
    EXPECT_FALSE(text.ends_with("\n")) << "no line end after the last line";
    std::vector<std::string> lines;
    // Splits on CR LF only. On the last line find returns npos, and substr then takes the rest of
    // the text, so trailing text without an end still becomes a line.
    for (size_t start = 0;;) {
        const size_t end = text.find("\r\n", start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    // A CR or LF left inside a line would mean a lone line break that is not part of a CR LF pair.
    for (const std::string& line : lines)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "bare line break";
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "[KUV_INSTALLER]");
    EXPECT_EQ(lines[1], "Install_Directory=Default");
    // The archive name is any two letters with the .ace extension.
    EXPECT_TRUE(std::regex_match(lines[2], std::regex("Archive_FileName=[A-Za-z]{2}\\.ace"))) << lines[2];
    EXPECT_EQ(lines[3], "Number_Of_Zips=44");
}

} // namespace
