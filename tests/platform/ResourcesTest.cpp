/*
 * Checks resource lookup by type and name. An embedded test file, a built shared library and an
 * icon must come back byte for byte equal to the files they were built from. Unknown types or
 * names, and off Windows a lower-case type, come back empty.
 */
#include "platform/Resources.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A missing or unreadable file gives an empty vector, which is why the first test asserts that the
// expected bytes are not empty before comparing.
std::vector<std::byte> ReadFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> chars((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::byte> bytes(chars.size());
    for (std::size_t i = 0; i < chars.size(); ++i) bytes[i] = static_cast<std::byte>(chars[i]);
    return bytes;
}

TEST(Resources, FindsEmbeddedFileByTypeAndName) {
    auto resource = platform::FindResource("TEST", "SAMPLE");
    ASSERT_TRUE(resource);
    std::vector<std::byte> expected = ReadFile(SAMPLE_RESOURCE_FILE);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(std::vector<std::byte>(resource->begin(), resource->end()), expected);
}

TEST(Resources, EmbedsABuiltLibrary) {
    auto resource = platform::FindResource("DLL", "SAMPLE");
    ASSERT_TRUE(resource);
    EXPECT_EQ(std::vector<std::byte>(resource->begin(), resource->end()), ReadFile(SAMPLE_LIBRARY_FILE));
}

// On Windows an icon is a real icon resource, stored as a group and its images; what comes back
// is the icon file again.
TEST(Resources, GivesBackAnEmbeddedIconFile) {
    auto resource = platform::FindResource("ICON", "SAMPLEICON");
    ASSERT_TRUE(resource);
    EXPECT_EQ(std::vector<std::byte>(resource->begin(), resource->end()), ReadFile(SAMPLE_ICON_FILE));
    // The icon is found only under its own name, not under the name the other sample resources
    // use.
    EXPECT_FALSE(platform::FindResource("ICON", "SAMPLE"));
}

TEST(Resources, UnknownTypeOrNameIsAbsent) {
    EXPECT_FALSE(platform::FindResource("TEST", "OTHER"));
    EXPECT_FALSE(platform::FindResource("ENGINE", "SAMPLE"));
#ifdef _WIN32
    EXPECT_TRUE(platform::FindResource("test", "sample")) << "Windows compares resource names without case";
#else
    EXPECT_FALSE(platform::FindResource("test", "SAMPLE"));
#endif
    EXPECT_FALSE(platform::FindResource("TEST", "SAMPLE2"));
    // Empty type and name find nothing rather than matching every entry.
    EXPECT_FALSE(platform::FindResource("", ""));
}

} // namespace
